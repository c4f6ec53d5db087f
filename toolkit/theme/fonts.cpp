#include "toolkit/theme/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace quorvel::toolkit::fonts {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFonts, "quorvel.toolkit.fonts")

namespace {

const QString kIconFile = QStringLiteral("truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

struct Families {
    QString icons;
    QString roboto;
    // The icon font's file, mapped for the life of the process.
    QFile *iconFile = nullptr;
    QRawFont iconFace;
};

// Looks a font file up in the data directories (XDG_DATA_DIRS on Linux),
// then in the Debian location.
QString findFontFile(const QString &relative) {
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"fonts/"_s + relative);
    if (!found.isEmpty())
        return found;
    const QString debian = u"/usr/share/fonts/"_s + relative;
    return QFileInfo::exists(debian) ? debian : QString();
}

QString loadFamily(const QString &family, const QStringList &files) {
    // The list of families, not hasFamily(): that also runs the name
    // through every substitution rule of the font configuration.
    if (QFontDatabase::families().contains(family))
        return family;
    for (const QString &relative : files) {
        const QString path = findFontFile(relative);
        if (path.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family))
            return family;
    }
    return {};
}

constexpr int kIconFaceSize = 24;

QFont iconFontOf(const QString &family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const Families &families() {
    static const Families loaded = [] {
        Families f;
        f.icons = loadFamily(QStringLiteral("Material Icons"), {kIconFile});
        // Glyphs are drawn from the TrueType file itself: no font matching
        // runs for an icon, and a system copy of the family that is a
        // compressed web font (which FreeType unpacks on opening) is never
        // used. The file is mapped, so only the glyphs drawn are read.
        const QString iconPath = findFontFile(kIconFile);
        if (!iconPath.isEmpty()) {
            f.iconFile = new QFile(iconPath);
            const qint64 size = f.iconFile->size();
            const uchar *mapped = f.iconFile->open(QIODevice::ReadOnly) ? f.iconFile->map(0, size) : nullptr;
            if (mapped)
                f.iconFace.loadFromData(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size),
                                        kIconFaceSize, QFont::PreferNoHinting);
        }
        if (!f.iconFace.isValid() && !f.icons.isEmpty())
            f.iconFace = QRawFont::fromFont(iconFontOf(f.icons, kIconFaceSize));
        const QString robotoDir = QStringLiteral("truetype/roboto/unhinted/RobotoTTF/");
        f.roboto = loadFamily(QStringLiteral("Roboto"),
                              {robotoDir + u"Roboto-Regular.ttf"_s, robotoDir + u"Roboto-Medium.ttf"_s,
                               robotoDir + u"Roboto-Bold.ttf"_s, robotoDir + u"Roboto-Black.ttf"_s});
        if (f.icons.isEmpty())
            qCWarning(lcFonts) << "Material Icons font not found; icons are drawn as placeholders";
        if (f.roboto.isEmpty())
            qCWarning(lcFonts) << "Roboto not found; the platform's default font is used";
        return f;
    }();
    return loaded;
}

} // namespace

void ensureLoaded() {
    families();
}

QString iconFamily() {
    return families().icons;
}

bool iconFontAvailable() {
    return families().iconFace.isValid();
}

QFont iconFont(int pixelSize) {
    return iconFontOf(iconFamily(), pixelSize);
}

QRawFont iconFace(int pixelSize) {
    // One face per size, each with the glyph cache of its own, made once.
    static QHash<int, QRawFont> sized;
    const auto found = sized.constFind(pixelSize);
    if (found != sized.constEnd())
        return *found;
    QRawFont face = families().iconFace;
    if (face.isValid())
        face.setPixelSize(pixelSize);
    sized.insert(pixelSize, face);
    return face;
}

QString roboto() {
    return families().roboto;
}

} // namespace quorvel::toolkit::fonts
