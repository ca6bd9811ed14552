#pragma once
// The program's help: one page per help context number, plus contents and index, shown in the
// help viewer window. Windows get the interface so tests can see which page was asked for.

class QWidget;

namespace qrvn::ui {

class HelpProvider
{
public:
    virtual ~HelpProvider() = default;
    virtual void showContext(int context) = 0;
    virtual void showContents() = 0;
    virtual void showIndex() = 0;
    /// Closes the viewer (at shutdown).
    virtual void closeHelp() {}
};

/// Help that shows nothing (tests, the command-line compile).
class NoHelp final : public HelpProvider
{
public:
    void showContext(int context) override { last = context; }
    void showContents() override { last = -1; }
    void showIndex() override { last = -2; }
    int last = 0;
};

}  // namespace qrvn::ui
