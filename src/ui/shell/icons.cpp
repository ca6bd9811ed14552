#include "shell/icons.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

namespace qrvn::ui {

namespace {

struct ThemePicture
{
    int number;
    const char* name;  ///< freedesktop icon name
    QStyle::StandardPixmap fallback;
};

constexpr ThemePicture kThemePictures[] = {
    {3, "edit-find", QStyle::SP_FileDialogContentsView},
    {14, "dialog-information", QStyle::SP_MessageBoxInformation},
    {17, "document-new", QStyle::SP_FileIcon},
    {18, "document-open", QStyle::SP_DialogOpenButton},
    {19, "preferences-system", QStyle::SP_FileDialogDetailedView},
    {25, "system-run", QStyle::SP_MediaPlay},
    {26, "document-save", QStyle::SP_DialogSaveButton},
    {32, "help-contents", QStyle::SP_DialogHelpButton},
};

// The program's own drawings, by window number.
struct OwnPicture
{
    int number;
    const char* file;
};

constexpr OwnPicture kOwnPictures[] = {
    {1, "ai"},           {2, "audiovisual"}, {4, "combat"},    {5, "compile"},      {6, "crates"},
    {7, "chronoshift"},  {8, "difficulty"},  {9, "country"},   {10, "income"},      {11, "infantry"},
    {12, "iq"},          {13, "land"},       {15, "movement"}, {16, "multiplayer"}, {20, "projectile"},
    {21, "quickchange"}, {22, "quickindex"}, {23, "repair"},   {24, "recharge"},    {27, "superweapons"},
    {28, "structures"},  {29, "vehicles"},   {30, "weapons"},  {31, "warheads"},    {33, "hints"},
};

}  // namespace

QIcon themeIcon(const char* name, int fallback)
{
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback));
}

QString ownIconFile(int number)
{
    for (const OwnPicture& p : kOwnPictures) {
        if (p.number == number)
            return QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(p.file));
    }
    return {};
}

QIcon commandIcon(int number)
{
    for (const ThemePicture& p : kThemePictures) {
        if (p.number == number)
            return themeIcon(p.name, p.fallback);
    }
    const QString file = ownIconFile(number);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

}  // namespace qrvn::ui
