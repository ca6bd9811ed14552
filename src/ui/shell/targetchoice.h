#pragma once
// The choice of the game edition the settings are compiled for, as the Options window and the
// file properties show it: one drop-down list of the targets in their order, "Red Alert 1998"
// first. The choice is made through SettingsDocument::setTarget, one undoable step.

#include "game/gametarget.h"

#include <QString>

class QComboBox;
class QWidget;

namespace qrvn::ui {

/// A drop-down list named "targetCombo" holding every target by name.
QComboBox* targetCombo(QWidget* parent);
void selectTarget(QComboBox* combo, core::GameTarget target);
core::GameTarget chosenTarget(const QComboBox* combo);
/// The target's name for the main window's caption and status line; empty for the default.
QString targetMark(core::GameTarget target);

}  // namespace qrvn::ui
