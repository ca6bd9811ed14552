#pragma once
// Every message box, question and file dialog of the program goes through these interfaces, so
// that tests can answer them without a real modal dialog.

#include "files/messages.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qrvn::ui {

enum class Answer
{
    Ok,
    Yes,
    No,
    Cancel,
    Abort,
    Retry
};
enum class Buttons
{
    Ok,
    YesNo,
    YesNoCancel,
    AbortRetry
};

struct Question
{
    enum class Kind
    {
        Plain,
        Error,
        Information,
        Confirmation
    } kind = Kind::Plain;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
    int helpContext = 0;  ///< 0: no Help button
};

/// A core message as a question: the text converted from the code page, Help shown when the
/// message has a help context and Help buttons.
Question toQuestion(const core::Message& message, const QString& title = {});

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual Answer ask(QWidget* parent, const Question& question) = 0;

    /// Shorthands for the common boxes.
    void tell(QWidget* parent, const QString& text);
    void inform(QWidget* parent, const QString& text, int helpContext = 0);
    void error(QWidget* parent, const QString& text, int helpContext = 0);
    Answer show(QWidget* parent, const core::Message& message) { return ask(parent, toQuestion(message)); }
};

/// The question asked before unsaved changes are left behind (a window closing, another record
/// shown), as a Yes/No/Cancel confirmation with Yes first: Yes goes on once `save` succeeds, No
/// goes on without saving, Cancel stops. Returns whether to go on.
bool askToSave(Prompter& prompter, QWidget* window, Question question, const std::function<bool()>& save);

struct FileRequest
{
    QString caption;
    /// "Caption|pattern|Caption|pattern" pairs, as the program's filters are written.
    QString filter;
    QString folder;
    QString fileName;  ///< preset name
};

class FilePicker
{
public:
    virtual ~FilePicker() = default;
    virtual std::optional<QString> openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileRequest& request) = 0;
    /// An existing folder (the request's caption and starting folder; its filter is not used).
    virtual std::optional<QString> openFolder(QWidget* parent, const FileRequest& request) = 0;
    /// The filter (0-based pair of the request's filter) the last save dialog ended with.
    virtual int selectedFilter() const { return 0; }
};

/// "A (*.a)|*.a|B|*.b" as a Qt name filter list "A (*.a);;B (*.b)".
QString qtNameFilters(const QString& pipeFilter);
/// The extension (".a") of filter `index` of a pipe filter; empty for "*.*" or no such filter.
QString filterSuffix(const QString& pipeFilter, int index);
/// `name` with the extension of filter `index` added when its file name has no extension.
QString withFilterSuffix(const QString& name, const QString& pipeFilter, int index);

}  // namespace qrvn::ui
