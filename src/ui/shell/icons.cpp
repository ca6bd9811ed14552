/*
 * Hands out command pictures that are loaded only when first painted or measured. commandIcon
 * looks a window number up in the theme table first, then in the table of own drawings. Both
 * routes go through lazyIcon, which keeps one icon per key for the whole run. Each of those icons
 * wraps a LazyIconEngine, which builds the real QIcon through its stored function on the first
 * query and forwards every query to it.
 */
#include "shell/icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>

#include <functional>
#include <memory>

namespace qrvn::ui {

namespace {

// Ties a window number to a freedesktop theme name and to the Qt standard picture used when the
// theme lacks that name.
struct ThemePicture
{
    int number;
    const char* name;  ///< freedesktop icon name
    QStyle::StandardPixmap fallback;
};

// Window numbers whose picture comes from the icon theme. commandIcon searches this table before
// kOwnPictures.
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

// A picture made on first use: reading Qt's standard pictures and the theme's decodes every size
// of every picture, and most commands' pictures are only seen once their menu opens. Copies of
// the icon share what is made.
class LazyIconEngine final : public QIconEngine
{
public:
    // The maker is stored, not run. Copies made by clone() hold the same State, so whichever copy
    // is asked first builds the picture for all of them.
    explicit LazyIconEngine(std::function<QIcon()> make)
        : m_state(std::make_shared<State>(State{std::move(make), {}}))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // A 32x32 request at scale 2 is divided back to 16x16 logical and asked at scale 2, which
    // gives 32x32 device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels already.
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        return icon().pixmap(QSize(qRound(size.width() / scale), qRound(size.height() / scale)), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Asking whether the icon is null already builds the picture.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("QrvnLazyIconEngine"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    struct State
    {
        std::function<QIcon()> make;
        QIcon made;
    };

    // Runs the maker at most once: it is cleared after the first call, and later calls return the
    // stored icon.
    const QIcon& icon()
    {
        if (m_state->make) {
            m_state->made = m_state->make();
            m_state->make = nullptr;
        }
        return m_state->made;
    }

    std::shared_ptr<State> m_state;
};

// One lazy icon per picture for the whole run (never destroyed: icons outlive the application
// object otherwise).
QIcon lazyIcon(const QString& key, std::function<QIcon()> make)
{
    // If the key is already present, the first icon is returned and the new maker is dropped
    // unused.
    static auto* made = new QHash<QString, QIcon>;
    auto it = made->find(key);
    if (it == made->end())
        it = made->insert(key, QIcon(new LazyIconEngine(std::move(make))));
    return *it;
}

}  // namespace

QIcon themeIcon(const char* name, int fallback)
{
    const QString themeName = QString::fromLatin1(name);
    // The key combines the name and the fallback, so one theme name with two fallbacks gives two
    // separate icons.
    return lazyIcon(themeName + QLatin1Char('/') + QString::number(fallback), [themeName, fallback] {
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
        return QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback));
    });
}

QString ownIconFile(int number)
{
    // Linear search. Number 5 gives ":/icons/compile.svg"; theme numbers and unknown numbers give
    // an empty string.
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
    // Numbers found in neither table give a null QIcon. Own drawings are cached under their
    // resource path.
    return file.isEmpty() ? QIcon() : lazyIcon(file, [file] { return QIcon(file); });
}

}  // namespace qrvn::ui
