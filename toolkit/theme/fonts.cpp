#include "toolkit/theme/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace quorvel::toolkit::fonts {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFonts, "quorvel.toolkit.fonts")

namespace {

struct Families {
    QString icons;
    QString roboto;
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
    if (QFontDatabase::hasFamily(family))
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

const Families &families() {
    static const Families loaded = [] {
        Families f;
        f.icons =
            loadFamily(QStringLiteral("Material Icons"),
                       {QStringLiteral("truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")});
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
    return !families().icons.isEmpty();
}

QFont iconFont(int pixelSize) {
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString roboto() {
    return families().roboto;
}

} // namespace quorvel::toolkit::fonts
