/*
 * Builds the drop-down list of game targets and converts between its selection and
 * core::GameTarget. Each item keeps its target as an int in the item data.
 */
#include "shell/targetchoice.h"

#include "platform/textconv.h"

#include <QComboBox>

namespace qrvn::ui {

QComboBox* targetCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("targetCombo"));
    for (const core::GameTarget t : core::kGameTargets)
        combo->addItem(qs(core::targetName(t)), int(t));
    combo->setToolTip(QStringLiteral("The game edition these settings are compiled for: what the compile writes, "
                                     "which keys the checks know and the ranges of the editors follow it"));
    return combo;
}

void selectTarget(QComboBox* combo, core::GameTarget target)
{
    // findData returns -1 for a target not in the list, which leaves the list with no selection.
    combo->setCurrentIndex(combo->findData(int(target)));
}

core::GameTarget chosenTarget(const QComboBox* combo)
{
    // With no selection, currentData() is invalid, so toInt() gives 0 and that value is cast to a
    // target.
    return static_cast<core::GameTarget>(combo->currentData().toInt());
}

QString targetMark(core::GameTarget target)
{
    return target == core::GameTarget::Ra1998 ? QString() : qs(core::targetName(target));
}

}  // namespace qrvn::ui
