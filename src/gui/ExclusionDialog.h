// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "shell/ExclusionEditor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace orphanix {

// The "Exclude Files" window on screen. Every user action goes to one handler of
// the editor; the widgets then show the editor's state. Only typed characters that
// the key filter takes reach the pattern box (there is no paste, drop or input
// method to go round it); Enter presses Add, Esc and the close box Cancel.
class ExclusionDialog final : public QDialog {
    Q_OBJECT

  public:
    ExclusionDialog(ExclusionEditor& editor, QWidget* parent = nullptr);

    QLineEdit* SpecText() const { return specText_; }
    QListWidget* SpecList() const { return specList_; }
    QPushButton* AddButton() const { return addButton_; }
    QPushButton* RemoveButton() const { return removeButton_; }
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

  private:
    void Build();
    void Connect();
    // Runs one handler of the editor, then shows its state (and closes the window
    // when the handler closed it).
    template <typename Handler>
    void Handle(Handler handler);
    void Render();
    void RenderList();
    bool FilterKey(QKeyEvent& key);

    ExclusionEditor& editor_;
    QGroupBox* frame_ = nullptr;
    QLineEdit* specText_ = nullptr;
    QListWidget* specList_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool closing_ = false;
};

}  // namespace orphanix
