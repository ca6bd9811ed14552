#pragma once
// The conversion log of an import, shown in a fixed-pitch text box that can be saved or printed.

#include <QDialog>
#include <QFont>

#include <filesystem>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace qrvn::ui {

class Prompter;
class FilePicker;
class PrintSetup;

/// The fixed-pitch font of texts shown as written (logs, rules text): Courier New 10 where it is
/// fixed-pitch, else the system's fixed font, else any installed fixed-pitch family.
QFont fixedTextFont();

inline constexpr char kLogDocumentName[] = "Quorvane 98 Conversion Log";

class TF_Logview final : public QDialog
{
    Q_OBJECT

public:
    TF_Logview(std::vector<std::string> log,
               Prompter& prompter,
               FilePicker& picker,
               PrintSetup& printSetup,
               QWidget* parent = nullptr,
               std::vector<std::filesystem::path> inputs = {});

    /// "Save Log to File": the file written, or empty.
    QString saveLog();
    /// "Print Log": the printer setup, then the log as one document; false when not printed.
    bool printLog();
    QString text() const;

private:
    std::vector<std::string> m_log;
    Prompter& m_prompter;
    FilePicker& m_picker;
    PrintSetup& m_printSetup;
    std::vector<std::filesystem::path> m_inputs;  ///< files Save Log to File may not replace
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace qrvn::ui
