/*
 * Builds the rules file's section menu: a fixed set of top-level sections, one submenu per
 * catalogue list, then Powerups and Aftermath. Each item carries its section name as data and its
 * hint as status and tool tip. When the Aftermath enhancements are off, the whole menu is built
 * first and the pack's items are disabled afterwards.
 */
#include "utilities/sectionmenu.h"

#include "model/catalogue.h"
#include "platform/textconv.h"

#include <QAction>
#include <QMenu>

#include <span>

namespace qrvn::ui {

namespace {

// The data keeps the raw name, so callers should read the section from the data, not from the
// caption, which may carry doubled '&'.
QAction* addSection(QMenu& menu, const QString& section, const QString& hint)
{
    // '&' would turn a letter of the name into a shortcut: doubled, it shows as itself.
    QString caption = section;
    // For example, "R&D" becomes "R&&D" and is shown as "R&D".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = menu.addAction(caption);
    item->setData(section);
    item->setStatusTip(hint);
    item->setToolTip(hint);
    return item;
}

void disable(QAction* item)
{
    item->setEnabled(false);
    // The suffix goes onto the hint set by addSection and is copied to the tool tip, so both read
    // the same.
    item->setStatusTip(item->statusTip() + QString::fromLatin1(kAftermathOffSuffix));
    item->setToolTip(item->statusTip());
}

// Entry is any catalogue record with code-page id and name fields; the id becomes the item text
// and data, the name its hint. The submenu is returned so the caller can disable items in it.
template <typename Entry> QMenu* addListMenu(QMenu& menu, const char* title, std::span<const Entry> entries)
{
    QMenu* sub = menu.addMenu(QString::fromLatin1(title));
    for (const Entry& e : entries)
        addSection(*sub, fromCodePage(e.id), fromCodePage(e.name));
    return sub;
}

}  // namespace

void fillSectionMenu(QMenu& menu, bool aftermathEnhanced)
{
    const std::pair<const char*, const char*> first[] = {
        {"General", "General Section"},
        {"ThemeControl", "Themes Section (Not editable)"},
        {"MultiplayerDefaults", "Multiplayer Section"},
        {"Recharge", "Recharge Section"},
        {"Maximums", "Maximums Section (Not Editable)"},
        {"AI", "AI Section"},
        {"IQ", "IQ Section"},
    };
    for (const auto& [section, hint] : first)
        addSection(menu, QString::fromLatin1(section), QString::fromLatin1(hint));
    addListMenu(menu, "Countries", core::countryList());
    addListMenu(menu, "Difficulty Settings", core::difficultyList());
    addListMenu(menu, "Vehicles", core::vehicleList());
    addListMenu(menu, "Infantry", core::infantryList());
    addListMenu(menu, "Structures", core::structureList());
    QMenu* weapons = addListMenu(menu, "Weapons", core::weaponList());
    addListMenu(menu, "Projectiles", core::projectileList());
    QMenu* warheads = addListMenu(menu, "WarHeads", core::warheadList());
    addListMenu(menu, "Land Types", core::landList());
    addSection(menu, QStringLiteral("Powerups"), QStringLiteral("Crate Powerups"));
    QAction* aftermath = addSection(menu, QStringLiteral("Aftermath"), QStringLiteral("Aftermath Settings"));
    // With the enhancements on, every item stays enabled.
    if (aftermathEnhanced)
        return;
    // Weapons 37 to 43 and the ninth warhead come with the Aftermath pack.
    const QList<QAction*> weaponItems = weapons->actions();
    // Runs from the 37th item (index 36) to the last item the submenu has; with fewer than 37
    // weapons the loop does nothing.
    for (int n = 37; n <= weaponItems.size(); ++n)
        disable(weaponItems[n - 1]);
    // Guards the index, since the ninth warhead is at index 8.
    if (warheads->actions().size() >= 9)
        disable(warheads->actions()[8]);
    disable(aftermath);
}

}  // namespace qrvn::ui
