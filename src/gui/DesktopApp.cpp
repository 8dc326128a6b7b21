// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DesktopApp.h"

#include <QAction>
#include <QDate>
#include <QMenu>

#include "gui/ExclusionDialog.h"
#include "gui/MainWindowView.h"
#include "gui/MainWindowWidgets.h"
#include "gui/OverwriteDialog.h"
#include "gui/RestoreDialog.h"
#include "gui/ResultsDialog.h"
#include "platform/SettingsStore.h"
#include "settings/SettingsFile.h"
#include "shell/AboutBox.h"
#include "shell/ExclusionEditor.h"
#include "shell/MainWindow.h"
#include "shell/RestoreWindow.h"
#include "shell/ResultsWindow.h"
#include "shell/WindowSettings.h"

namespace orphanix {

// Builds the main window's state, loads the stored settings into it and puts the Qt view on top,
// then serves the view's and the window's requests for further dialogs. The order matters: the
// view refers to the window, so the window is made and loaded first, and the menu item needs the
// view's widgets. Requests come back through callbacks that capture this object, which therefore
// can be neither copied nor moved. On closing, the view hands its position to Unload, which joins
// it with the window's state and saves both.
DesktopApp::DesktopApp(DesktopAppServices services)
    : services_(std::move(services)), overwriteAsker_(OnScreenOverwriteAsker(overwriteAnswer_)) {
    MainWindowServices windowServices{services_.fileSystem, services_.dialogs, services_.shell,
                                      services_.yield, services_.folderPicker};
    windowServices.startFolder = services_.startFolder;
    windowServices.listInBackground = true;
    windowServices.showExclusionEditor = [this] { ShowExclusionEditor(); };
    window_ = std::make_unique<MainWindow>(std::move(windowServices));
    loaded_ = LoadSettings(services_.settings);
    // The last folder is listed once the window is on screen (MainWindowView::OpenAtStart).
    window_->LoadWithoutFolder(loaded_.start);

    const std::string webAddress = services_.webAddress;
    MainWindowViewServices viewServices{
        services_.shell,
        services_.fileSystem,
        [webAddress] {
            return AboutBoxTexts(ORPHANIX_VERSION_MAJOR, ORPHANIX_VERSION_MINOR,
                                 ORPHANIX_VERSION_PATCH, QDate::currentDate().year(), webAddress);
        },
        webAddress,
        [this](WindowPosition position) { Unload(position); },
        [this](MoveOrder order) { ShowMoveResults(std::move(order)); }};
    view_ = std::make_unique<MainWindowView>(*window_, std::move(viewServices));
    view_->PlaceAt(loaded_.position);
    AddRestoreMenuItem();
}

void DesktopApp::AddRestoreMenuItem() {
    // File > "Restore Moved Files...", above Exit.
    QAction* exit = view_->Widgets().exitAction;
    auto* restore = new QAction(QStringLiteral("&Restore Moved Files..."), view_.get());
    restore->setObjectName(QStringLiteral("RestoreAction"));
    // The Exit action may sit in widgets other than menus, so only its menus get the new entry.
    // Both inserts go right before Exit, which gives the order Restore, separator, Exit.
    for (QObject* owner : exit->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            menu->insertAction(exit, restore);
            menu->insertSeparator(exit);
        }
    }
    // With the view as context, the connection ends when the view is destroyed.
    QObject::connect(restore, &QAction::triggered, view_.get(),
                     [this] { ShowRestoreMovedFiles(); });
}

void DesktopApp::ShowRestoreMovedFiles() {
    // The qualified name calls the free function; without it the member would be meant. The target
    // folder is read at the click, so the manifest belongs to the folder set at that moment.
    orphanix::ShowRestoreMovedFiles(
        DefaultManifestOf(window_->State().TargetFolderName.text),
        RestoreWindowServices{services_.fileSystem, services_.shell, services_.dialogs,
                              services_.clock, services_.yield},
        view_.get());
}

// Defined here because the unique_ptr members can only delete complete types, and the header
// merely declares them. Members go in reverse order, so the view is destroyed before the window it
// refers to.
DesktopApp::~DesktopApp() = default;

void DesktopApp::EndKeepingListsToExit() {
    // The view goes first, as it refers to the window. Both pointers are null afterwards, so
    // Window() and View() must not be called any more.
    view_.reset();
    // Deliberately never destroyed (see above); a listing still being freed on its
    // thread ends with the process as well.
    static_cast<void>(window_.release());
}

void DesktopApp::ShowExclusionEditor() {
    if (!view_) {
        return;  // still loading: nobody asked for the editor
    }
    // Declared before the dialog, which keeps a reference to it, so that it is destroyed after the
    // dialog. exec() returns only when the dialog has closed.
    ExclusionEditor editor(window_->State().ExcludedSpecs, services_.dialogs, services_.yield);
    ExclusionDialog dialog(editor, view_.get());
    dialog.exec();
}

void DesktopApp::ShowMoveResults(MoveOrder order) {
    orphanix::ShowMoveResults(
        std::move(order),
        ResultsWindowServices{services_.fileSystem, services_.shell, services_.dialogs,
                              services_.clock, services_.clipboard, services_.yield,
                              overwriteAsker_},
        view_.get());
}

void DesktopApp::Unload(WindowPosition position) {
    // The active file tab is the one loaded at the start, handed on next to the window's present
    // state.
    const StoredSettings toSave =
        SettingsToSave(window_->State(), position, loaded_.start.activeFileTab);
    SaveSettings(services_.settings, toSave, services_.dialogs);
}

}  // namespace orphanix
