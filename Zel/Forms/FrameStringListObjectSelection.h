#pragma once
// A check list over a TStringListObjectSelection, with "Alla" and "Ingen"
// below it (and in its popup menu). Reading the selection gives the result
// codes of the checked entries, each with its value.
#include "Zel/Forms/StringListObjectSelection.h"

#include <QWidget>

class QAction;
class QListWidget;
class QPushButton;

class TFrameStringListObjectSelection : public QWidget {
    Q_OBJECT
public:
    explicit TFrameStringListObjectSelection(QWidget* parent = nullptr);
    ~TFrameStringListObjectSelection() override;

    // Takes the selection and fills the check list from it.
    void SetStringListObjectSelection(std::unique_ptr<TStringListObjectSelection> selection);
    // The checked entries (grayed ones included): result code and value.
    std::unique_ptr<TStringListObjectSelection> StringListObjectSelection() const;
    // The checked (respectively unchecked) entries that are not grayed.
    std::unique_ptr<TStringListObjectSelection> GetSelectedStringListObjectSelection() const;
    std::unique_ptr<TStringListObjectSelection> GetUnSelectedStringListObjectSelection() const;
    // Check or uncheck every entry that is not grayed.
    void CheckAll();
    void UnCheckAll();
    bool AllChecked() const;

    QListWidget* CheckListBoxMain = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonNone = nullptr;
    QAction* ActionAll = nullptr;
    QAction* ActionNone = nullptr;

private:
    void setAll(Qt::CheckState state);
    std::unique_ptr<TStringListObjectSelection> collect(bool checked, bool skipGrayed) const;

    std::unique_ptr<TStringListObjectSelection> mStringListObjectSelection;
};
