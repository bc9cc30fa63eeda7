#pragma once
// A control array: controls of one kind indexed by meaning. Indices need not be
// contiguous (an array may lack an element); an element is loaded by creating it.
#include <cassert>
#include <map>
#include <vector>

namespace toolkit {

template <typename T>
class ControlArray {
 public:
  // Adds element `index` (the array does not own it: the widget's parent does).
  T* Load(int index, T* control) {
    items_[index] = control;
    return control;
  }
  bool Has(int index) const { return items_.count(index) != 0; }
  // Element `index`, or nullptr when it is not loaded.
  T* Get(int index) const {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : it->second;
  }
  T* operator[](int index) const {
    T* c = Get(index);
    assert(c && "control array element not loaded");
    return c;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  std::vector<int> Indices() const {
    std::vector<int> v;
    for (const auto& [i, c] : items_) v.push_back(i);
    return v;
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::map<int, T*> items_;
};

}  // namespace toolkit
