#pragma once
// "File Properties": the header of the live settings; the description, the add-on requirements
// and the game edition the settings are compiled for can be changed.

#include "rules/ruleswriter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qrvn::ui {

class SettingsDocument;

class TProperties_Frm final : public QDialog
{
    Q_OBJECT

public:
    /// The rules fingerprint shown is that of a compile with `options`.
    explicit TProperties_Frm(SettingsDocument& document,
                             QWidget* parent = nullptr,
                             const core::CompileOptions& options = {});

    void accept() override;

private:
    SettingsDocument& m_document;
    QLineEdit* m_description;
    QLineEdit* m_author;
    QCheckBox* m_requiresCs;
    QCheckBox* m_requiresAm;
    QComboBox* m_target;
};

}  // namespace qrvn::ui
