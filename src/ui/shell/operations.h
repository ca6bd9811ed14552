#pragma once
// The operations of the main window that run over the core with windows of their own: compile
// (window number 5, Compile and Run, -COMPILE, Save As .ini/.rap, Edit As Text), import with
// its log viewer, and the Map Files commands. Installing them enables their menu entries and
// toolbar buttons.

#include "shell/services.h"

#include <QObject>

#include <functional>

namespace qrvn::ui {

class TMain;
class TF_Import;
class CompileCommands;
class PrintSetup;

class MainOperations final : public QObject
{
    Q_OBJECT

public:
    MainOperations(TMain& main, const Services& services, PrintSetup& printSetup);

    CompileCommands& compile() { return *m_compile; }

    /// The import window on `file`, shown modally (or as the presenter says).
    void openImport(const QString& file);
    /// How an import window is shown; tests drive it instead of a modal loop.
    void setImportPresenter(std::function<void(TF_Import&)> presenter) { m_presentImport = std::move(presenter); }

    void attachCommand();
    void attachCopiesCommand();
    void detachCommand();
    void removeCommand();
    void mapManagerCommand();

private:
    TMain& m_main;
    Services m_services;
    PrintSetup& m_printSetup;
    CompileCommands* m_compile = nullptr;
    std::function<void(TF_Import&)> m_presentImport;
};

inline constexpr char kMapManagerFile[] = "Tessary.EXE";
inline constexpr char kMapManagerMissing[] =
    "Pellmoor Map Manager (Tessary.EXE) was not found.\n"
    "The map manager is a separate program of Pellmoor Software and is not part of Quorvane 98. Press Help to read "
    "where it can be obtained; once Tessary.EXE is in the program's folder, this command starts it.";
/// The help page about the map manager.
inline constexpr int kMapManagerHelp = 70;

}  // namespace qrvn::ui
