/*
 * Turns a source folder of JSON definitions and pictures into the data files of a program folder.
 * Build runs a DataBuilder, whose steps write into a staging folder, and Publish moves the result
 * into place only after the steps have succeeded. The steps share lookups: Samples records picture
 * sizes and Shapes fills the shape library, and Templates resolves its references against both, so
 * their order matters. A source or file system error ends the build and is returned as text in the
 * Result, with the staging folder removed.
 */
#include "databuilder/builder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>

#include "databuilder/jet_writer.h"
#include "databuilder/pictures.h"
#include "databuilder/record_sources.h"
#include "databuilder/caption_pictures.h"
#include "databuilder/export_samples.h"
#include "databuilder/program_resources.h"
#include "databuilder/template_icon.h"
#include "databuilder/translation_table.h"

namespace databuilder {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxGroups = 9;  // the program lists group files by name: "Group 10" would sort before "Group 2"

// Creates missing parent folders and replaces an existing file; a write that takes fewer bytes
// than given is an error too.
void WriteFile(const fs::path& path, const QByteArray& bytes) {
  fs::create_directories(path.parent_path());
  QFile f(Shown(path));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    Fail(Shown(path), "cannot be written");
}

void WriteDatabase(const fs::path& path, const std::vector<jet::ImageRow>& rows) {
  fs::create_directories(path.parent_path());
  std::string error;
  if (!jet::WriteImageDatabase(path, rows, error)) Fail(Shown(path.filename()), QString::fromStdString(error));
}

jet::ImageRow Row(const QString& name, const QByteArray& bytes) {
  return {name.toStdU16String(), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Sub-folders 1..N of a folder of groups; anything else there is an error.
std::vector<int> NumberedFolders(const fs::path& folder, const QString& shown) {
  std::vector<int> numbers;
  // A missing folder gives an empty list rather than an error, and the callers turn that into a
  // note.
  if (!fs::is_directory(folder)) return numbers;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const QString name = QString::fromStdString(entry.path().filename().string());
    bool ok = false;
    const int n = name.toInt(&ok);
    // Comparing the number's text with the name refuses forms that toInt accepts, such as "01" or
    // "+1", so one number cannot appear under two names.
    if (!entry.is_directory() || !ok || n < 1 || QString::number(n) != name)
      Fail(shown + "/" + name, "only folders named 1, 2, ... belong here");
    numbers.push_back(n);
  }
  // Once sorted, a list without gaps has i + 1 at index i. Folders 1 and 3 fail at index 1, where
  // 3 stands instead of 2, and group 2 is reported missing.
  std::sort(numbers.begin(), numbers.end());
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] != static_cast<int>(i) + 1) Fail(shown, QString("group %1 is missing: groups are numbered 1, 2, ... without gaps").arg(i + 1));
  if (numbers.size() > kMaxGroups) Fail(shown, QString("at most %1 groups").arg(kMaxGroups));
  return numbers;
}

std::vector<fs::path> JsonFiles(const fs::path& folder, const QString& shown) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") Fail(shown + "/" + Shown(entry.path().filename()), "only .json files belong here");
    files.push_back(entry.path());
  }
  // Directory order is unspecified, and the order here decides the shape numbers and the order of
  // the records, so sorting makes the build repeatable.
  std::sort(files.begin(), files.end());
  if (files.empty()) Fail(shown, "holds no definition");
  return files;
}

// Name rules of the picture names: "png..." names are files of "PNG files".
bool IsPngName(const QString& name) { return name.startsWith("png"); }

// Holds what the build steps share for one run. The notes are a reference to the caller's list,
// which must outlive the builder.
class DataBuilder {
 public:
  DataBuilder(const Options& o, std::vector<std::string>& notes)
      : source_(o.source), out_(o.program / ".databuilder-staging"), notes_(notes), pictures_(o.source / "pictures") {}

  const fs::path& staging() const { return out_; }

  void Run() {
    if (!fs::is_directory(source_)) Fail(Shown(source_), "is not a folder");
    // Clears what an interrupted earlier run may have left, since Publish would otherwise move
    // those files into the program too.
    fs::remove_all(out_);
    fs::create_directories(out_ / "ShapeData");
    fs::create_directories(out_ / "TemplateData");
    fs::create_directories(out_ / "PNG files");
    Translations();
    Samples();
    Shapes();
    Templates();
    LangPics();
    Resources();
    ExportSamples();
    // Comes last so that files supplied by hand replace generated ones of the same path.
    Copy();
  }

 private:
  // One file of numbered phrases per language (data/translations/NN-name.txt).
  void Translations() {
    std::string error;
    if (!content::BuildTranslationTable(source_, out_, error)) Fail("translations/", QString::fromStdString(error));
  }

  // Samples.mdb rows and "PNG files" come from samples.json; templates refer to them.
  void Samples() {
    const fs::path file = source_ / "samples.json";
    std::vector<jet::ImageRow> thumbnails;
    if (fs::exists(file)) {
      Node root = LoadJson(file, "samples.json");
      // Both lists go through the same checks and lookups, but entries under "samples" also get a
      // thumbnail row, while those under "pictures" can just be referred to.
      for (const bool offered : {true, false}) {
        const QString key = offered ? "samples" : "pictures";
        const QJsonArray list = root.Array(key);
        for (int i = 0; i < list.size(); ++i) {
          const QString where = root.At(key) + QString("[%1]").arg(i);
          if (!list[i].isObject()) Fail(where, "must be an object {...}");
          Node n(list[i].toObject(), where);
          const QString name = n.String("name", {}, true);
          if (name.trimmed() != name || name.isEmpty()) Fail(n.At("name"), "must not be empty or start or end with spaces");
          const Picture& pic = pictures_.Load(n.String("picture", {}, true), n.At("picture"));
          if (IsPngName(name)) {
            if (pic.format != "png") Fail(n.At("picture"), "a \"png\" picture must be a PNG file or a PNG recipe");
            // An offered sample named pngRose.jpg is stored as pngRose.png: the last three
            // characters are swapped and the dot stays. An entry of "pictures" already gives the
            // file name itself.
            const QString fileName = offered ? name.left(name.size() - 3) + "png" : name;
            if (pngFiles_.contains(fileName)) Fail(n.At("name"), "a second picture for PNG files/" + fileName);
            pngFiles_.insert(fileName, pic.image.size());
            WriteFile(out_ / "PNG files" / fileName.toStdString(), pic.bytes);
          } else {
            // The key is lower-cased, so "Beach" and "beach" count as the same row, matching the
            // lower-cased search in Templates.
            if (sampleRows_.contains(name.toLower())) Fail(n.At("name"), "a second picture named " + name + " in Samples.mdb");
            sampleRows_.insert(name.toLower(), pic.image.size());
            samples_.push_back(Row(name, pic.bytes));
          }
          if (offered) {
            QImage thumb = n.Has("thumbnail") ? pictures_.Load(n.String("thumbnail"), n.At("thumbnail")).image : pic.image;
            // Applies to a given thumbnail as well as to the full picture, so the rows come from
            // 128 x 128 images either way.
            if (thumb.width() != 128 || thumb.height() != 128) thumb = FitInto(thumb, 128, 128);
            thumbnails.push_back(Row(name, EncodeJpeg(thumb)));
          }
          n.Finish();
        }
      }
      root.Finish();
    } else {
      notes_.push_back("no samples.json: no background samples");
    }
    // Both databases are written even without samples.json, then with no rows.
    WriteDatabase(out_ / "ShapeData" / "Samples.mdb", samples_);
    WriteDatabase(out_ / "ShapeData" / "SampleIcons.mdb", thumbnails);
  }

  void Shapes() {
    const std::vector<int> groups = NumberedFolders(source_ / "shapes", "shapes");
    if (groups.empty()) notes_.push_back("no shape groups");
    for (int g : groups) {
      const QString shown = QString("shapes/%1").arg(g);
      records::ShapeGroupWriter writer;
      std::vector<jet::ImageRow> icons;
      for (const fs::path& file : JsonFiles(source_ / "shapes" / std::to_string(g), shown)) {
        const QString where = shown + "/" + Shown(file.filename());
        Node node = LoadJson(file, where);
        ShapeDef def = ReadShapeDef(node);
        // The key joins group number and trimmed name, so the same name may be used again in
        // another group.
        const QString key = LibraryKey(g, def.name.trimmed());
        if (library_.contains(key)) Fail(where, "a second shape named " + def.name + " in this group");
        // Taken before Add, so a shape's number is one more than the count of shapes already in
        // the writer.
        def.object.sprite.ShapeNumber = static_cast<int16_t>(writer.ShapeCount() + 1);
        if (records::Status s = writer.Add(def.object); !s) Fail(where, QString::fromStdString(s.message()));
        QByteArray icon;
        if (!def.icon.isEmpty()) {
          const Picture& pic = pictures_.Load(def.icon, node.At("icon"));
          if (pic.image.width() > 64 || pic.image.height() > 64) Fail(node.At("icon"), "a shape icon is at most 64 x 64");
          icon = pic.bytes;
        } else {
          // Without an icon of its own, the shape's outline is drawn from its bounds into a 64 x
          // 64 picture on white.
          const auto& s = def.object.sprite;
          icon = EncodeJpeg(DrawOutlines({&def.object}, QRect(s.Bounds.Left, s.Bounds.Top, s.Bounds.Width, s.Bounds.Height),
                                         QSize(64, 64), Qt::white));
        }
        icons.push_back(Row(def.name.trimmed() + ".jpg", icon));
        // Has to be the last use of def, because the move hands its contents to the library that
        // the templates look shapes up in.
        library_.insert(key, std::move(def));
      }
      const QString group = QString("Group %1").arg(g);
      if (records::Status s = writer.Write(out_, group); !s) Fail(shown, QString::fromStdString(s.message()));
      WriteDatabase(out_ / "ShapeData" / ("ShapeIcons " + group + ".mdb").toStdString(), icons);
    }
  }

  void Templates() {
    const std::vector<int> categories = NumberedFolders(source_ / "templates", "templates");
    if (categories.empty()) notes_.push_back("no template categories");
    // Tells the template reader whether a picture exists and how large it is. A file reference
    // such as QMRpngRose.png drops its first three characters to match the key pngRose.png; other
    // file names are unknown. Sample names are matched without regard to case.
    const PictureLookup lookup = [this](const QString& name, bool fromFile) -> std::optional<QSize> {
      if (fromFile) {
        if (!name.startsWith("QMRpng")) return std::nullopt;
        const auto it = pngFiles_.find(name.mid(3));
        return it == pngFiles_.end() ? std::nullopt : std::optional<QSize>(*it);
      }
      const auto it = sampleRows_.find(name.toLower());
      return it == sampleRows_.end() ? std::nullopt : std::optional<QSize>(*it);
    };
    // Pictures for the icons: the files just written to "PNG files" and the Samples.mdb rows.
    QMap<QString, QImage> decoded;
    const content::IconPictureLookup iconPictures = [this, &decoded](const QString& name, bool fromFile) -> QImage {
      // The prefix keeps a file and a sample of the same name apart in the cache.
      const QString key = (fromFile ? "f:" : "s:") + name.toLower();
      if (auto it = decoded.find(key); it != decoded.end()) return *it;
      QImage image;
      if (fromFile && name.startsWith("QMRpng")) {
        image.load(Shown(out_ / "PNG files" / name.mid(3).toStdString()));
      } else if (!fromFile) {
        // Takes the bytes from the rows kept in memory, so the database just written need not be
        // read back.
        for (const jet::ImageRow& row : samples_)
          if (QString::fromStdU16String(row.name).compare(name, Qt::CaseInsensitive) == 0) {
            image.loadFromData(row.bytes.data(), static_cast<int>(row.bytes.size()));
            break;
          }
      }
      // A picture that could not be loaded is stored as a null image as well, so it is not tried
      // again for the next template.
      decoded.insert(key, image);
      return image;
    };
    for (int c : categories) {
      const QString shown = QString("templates/%1").arg(c);
      records::CategoryWriter writer;
      std::vector<jet::ImageRow> icons;
      for (const fs::path& file : JsonFiles(source_ / "templates" / std::to_string(c), shown)) {
        const QString where = shown + "/" + Shown(file.filename());
        Node node = LoadJson(file, where);
        // Needs the filled library and lookup, which is why Shapes and Samples run before this
        // step.
        TemplateDef def = ReadTemplateDef(node, library_, lookup);
        if (records::Status s = writer.Add(def.composition); !s) Fail(where, QString::fromStdString(s.message()));
        QByteArray icon;
        if (!def.icon.isEmpty()) {
          icon = pictures_.Load(def.icon, where + ": \"icon\"").bytes;
        } else {
          icon = EncodeJpeg(content::DrawTemplateIcon(def.composition, iconPictures));
        }
        icons.push_back(Row(def.composition.master.Name.Trimmed() + ".jpg", icon));
      }
      const QString group = QString("Group %1").arg(c);
      if (records::Status s = writer.Write(out_, group); !s) Fail(shown, QString::fromStdString(s.message()));
      WriteDatabase(out_ / "TemplateData" / ("TemplateIcons " + group + ".mdb").toStdString(), icons);
    }
  }

  // LangPics.mdb: the caption pictures of the picture languages, drawn from data/langpics.
  void LangPics() {
    if (!fs::is_directory(source_ / "langpics")) {
      notes_.push_back("no langpics/: no LangPics.mdb");
      return;
    }
    std::string error;
    if (!content::BuildLangPicsDatabase(source_, out_, error)) Fail("langpics/", QString::fromStdString(error));
  }

  // Flags, help pages, message box icons and pointers (Resources/), drawn by code.
  void Resources() {
    // A missing help folder skips the step without a note, unlike a missing langpics folder.
    if (!fs::is_directory(source_ / "help")) return;
    std::string error;
    if (!content::BuildProgramResources(source_, out_, error)) Fail("help/", QString::fromStdString(error));
  }

  // The export form's sample pictures and tiling bitmaps (Resources/Samples/), drawn by code.
  void ExportSamples() {
    std::string error;
    if (!content::BuildExportSamples(out_, error)) Fail("export samples", QString::fromStdString(error));
  }

  void Copy() {
    const fs::path from = source_ / "copy";
    if (!fs::is_directory(from)) return;
    // The contents of copy/ are merged into the staging folders already there, replacing single
    // files and leaving the others.
    fs::copy(from, out_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  fs::path source_, out_;
  std::vector<std::string>& notes_;
  PictureSource pictures_;
  QMap<QString, QSize> pngFiles_;    // "PNG files" by file name
  QMap<QString, QSize> sampleRows_;  // Samples.mdb by lower-case name
  // Kept after the database is written, because the template icons decode their sample pictures
  // from these rows.
  std::vector<jet::ImageRow> samples_;
  ShapeLibrary library_;
};

// Replaces each top-level entry of the program folder that the staging folder holds.
void Publish(const fs::path& staging, const fs::path& program) {
  for (const auto& entry : fs::directory_iterator(staging)) {
    const fs::path target = program / entry.path().filename();
    // A rename cannot replace a folder that still has files, so the old entry goes first. The
    // replacement is of whole entries: an old file inside ShapeData that this build did not
    // produce disappears, while top-level entries absent from staging stay.
    fs::remove_all(target);
    fs::rename(entry.path(), target);
  }
  fs::remove_all(staging);
}

}  // namespace

// Runs the build and reports the outcome without letting source or file system errors out. The
// result is declared before the builder, which writes its notes into it.
Result Build(const Options& options) {
  Result result;
  DataBuilder builder(options, result.notes);
  try {
    fs::create_directories(options.program);
    builder.Run();
    // A check does the complete build, so it finds the same errors, and then throws the output
    // away. The program folder itself is still created, as staging lives in it.
    if (options.checkOnly) fs::remove_all(builder.staging());
    else Publish(builder.staging(), options.program);
    result.ok = true;
  } catch (const SourceError& e) {
    result.error = e.what();
  } catch (const fs::filesystem_error& e) {
    result.error = e.what();
  }
  if (!result.ok) {
    std::error_code ec;
    // The error code form does not throw on a file system error, so a failing clean-up cannot hide
    // the message already stored in the result.
    fs::remove_all(builder.staging(), ec);
  }
  return result;
}

}  // namespace databuilder
