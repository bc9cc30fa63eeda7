#include "output/sample_extract.h"

#include <filesystem>

#include "output/sample_resources.h"
#include "platform/files/files.h"

namespace output {

QString SampleResourceRoot() { return files::AppPathJoin("\\Resources\\Samples") + '/'; }

QString ExtractSampleImages(const QString& folder, const QString& resourceRoot) {
  namespace fs = std::filesystem;
  for (int n = 1; n <= kSampleResources; ++n) {
    const SampleResource& sample = kSampleList[static_cast<size_t>(n - 1)];
    const QString target = files::JoinPath(folder, QString::fromLatin1(sample.file));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target.toStdString(), ec))) continue;  // of any kind or attribute
    // The bitmap and the icon come from their picture resources, saved again as the files
    // they are; every other sample is raw "Custom" data.
    const QString kind = QString::fromLatin1(ExtractedAsPicture(n) ? sample.kind : "Custom");
    const QString name = kind + '/' + QString::fromStdString(SampleResourceName(n));
    const QString source = resourceRoot + name;
    if (!files::FileExists(source)) return "The sample resource " + name + " is missing";
    if (!files::CopyFile(source, target, false)) return "Could not write " + target;
  }
  return {};
}

}  // namespace output
