// The folders of src/ depend on each other one way only: this reads every #include line
// under src/ and fails on any cycle between folders, naming the folders and one include
// line of each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Edge {
  std::string where;  // "file:line" of the first include that makes the edge
};
using Graph = std::map<std::string, std::map<std::string, Edge>>;

// The folder of a path relative to src/: "canvas/view.h" -> "canvas",
// "platform/gdi/blit.h" -> "platform/gdi".
std::string FolderOf(const std::string& relative) {
  const auto slash = relative.rfind('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

Graph ReadIncludes(const fs::path& src) {
  Graph graph;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    const std::string from = FolderOf(file);
    graph[from];
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1].str();
      if (!fs::exists(src / target)) continue;  // a header of the same folder by bare name, or outside src/
      const std::string to = FolderOf(target);
      if (to.empty() || to == from) continue;
      graph[from].try_emplace(to, Edge{file + ":" + std::to_string(n)});
      graph[to];
    }
  }
  return graph;
}

// Strongly connected components with more than one folder (Tarjan).
std::vector<std::vector<std::string>> Cycles(const Graph& g) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    for (const auto& [w, e] : g.at(v)) {
      if (!index.count(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] == index[v]) {
      std::vector<std::string> component;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        component.push_back(w);
      } while (w != v);
      if (component.size() > 1) out.push_back(component);
    }
  };
  for (const auto& [v, edges] : g)
    if (!index.count(v)) visit(v);
  return out;
}

// One closed walk through a component, as "a -> b (file:line) -> ... -> a".
std::string DescribeCycle(const Graph& g, const std::vector<std::string>& component) {
  const std::set<std::string> in(component.begin(), component.end());
  const std::string start = *std::min_element(component.begin(), component.end());
  // Breadth-first from start back to start, inside the component.
  std::map<std::string, std::string> parent;
  std::vector<std::string> queue{start};
  std::string last;
  for (size_t i = 0; i < queue.size() && last.empty(); ++i) {
    for (const auto& [w, e] : g.at(queue[i])) {
      if (!in.count(w)) continue;
      if (w == start) { last = queue[i]; break; }
      if (!parent.count(w)) { parent[w] = queue[i]; queue.push_back(w); }
    }
  }
  std::vector<std::string> walk{start};
  for (std::string v = last; v != start; v = parent[v]) walk.insert(walk.begin() + 1, v);
  walk.push_back(start);
  std::string text = walk[0];
  for (size_t i = 1; i < walk.size(); ++i) text += " -> " + walk[i] + " (" + g.at(walk[i - 1]).at(walk[i]).where + ")";
  return text;
}

TEST(House, FoldersIncludeEachOtherOneWayOnly) {
  const Graph g = ReadIncludes(fs::path(QM_SOURCE_DIR) / "src");
  ASSERT_GT(g.size(), 10u) << "src/ was not found at " << QM_SOURCE_DIR;
  for (const auto& component : Cycles(g)) ADD_FAILURE() << "include cycle: " << DescribeCycle(g, component);
}

// The libraries of src/ as their CMakeLists.txt link them: one qm_folder_library per folder.
Graph ReadLibraryLinks(const fs::path& src) {
  Graph graph;
  const std::regex call(R"(qm_folder_library\(NAME\s+(\S+)\s*(?:LIBS\s+([^)]*))?\))");
  const std::regex word(R"(qm_\w+)");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string file = fs::relative(entry.path(), src).generic_string();
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
      const std::string from = (*m)[1].str();
      graph[from];
      const std::string libs = (*m)[2].str();
      for (std::sregex_iterator w(libs.begin(), libs.end(), word); w != end; ++w) {
        graph[from].try_emplace(w->str(), Edge{file});
        graph[w->str()];
      }
    }
  }
  return graph;
}

TEST(House, LibrariesLinkAsAPlainGraph) {
  const Graph g = ReadLibraryLinks(fs::path(QM_SOURCE_DIR) / "src");
  ASSERT_GT(g.size(), 10u);
  for (const auto& component : Cycles(g)) ADD_FAILURE() << "link cycle: " << DescribeCycle(g, component);
}

TEST(House, CycleFinderNamesEveryStep) {
  Graph g;
  g["a"]["b"] = {"a/x.h:3"};
  g["b"]["c"] = {"b/y.cpp:7"};
  g["c"]["a"] = {"c/z.h:1"};
  g["c"]["d"] = {"c/z.h:2"};
  g["d"];
  const auto cycles = Cycles(g);
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].size(), 3u);
  EXPECT_EQ(DescribeCycle(g, cycles[0]), "a -> b (a/x.h:3) -> c (b/y.cpp:7) -> a (c/z.h:1)");
  g["c"].erase("a");
  EXPECT_TRUE(Cycles(g).empty());
}

}  // namespace
