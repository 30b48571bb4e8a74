#pragma once
// TFrameZelEdit: the base of every edit frame, a panel of controls bound to
// the fields of a tree record's item. The same frame is shown read-only in a
// view (PrepareView), edited in the edit form (PrepareEdit, Valid,
// AfterEdit) and embedded in other frames. A frame maps its fields once, in
// Transfer, with one transfer operation per field; the direction of the
// current run decides whether the operation fills the control or reads it
// back. Valid first runs Transfer as a check: every conversion is tried and
// nothing is written, so a control that holds no number refuses with its
// message and the record stays as it was.
#include "Zel/TreeRecord/ZelAutoEdit.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimeEdit;
class TZelEditAlternatives;
class TZelTreeRecord;
class TZelTreeRecordClass;

class TFrameZelEdit : public QFrame, public IZelFileUserFrame {
    Q_OBJECT
public:
    explicit TFrameZelEdit(QWidget* parent = nullptr);
    ~TFrameZelEdit() override;

    // Class facts, asked through the frame registry.
    static bool ReadOnly() { return false; }          // never edits (count frames)
    static bool AlwaysCreateEarly() { return false; } // views create it with the view

    virtual QString GetCaption() const { return QStringLiteral("Allmänt"); }
    QString Caption() const { return mCaption.isEmpty() ? GetCaption() : mCaption; }
    void SetCaption(const QString& caption) { mCaption = caption; }
    virtual bool TabVisible() const { return true; }
    bool FileUser(int index) override;

    // --- Lifecycle
    void PrepareEdit();
    void PrepareView();
    // The frame's controls convert, then every sub-frame is valid. A frame
    // that refuses shows its own message.
    virtual bool Valid();
    // Sub-frames first; then the values go back into the item and the
    // frame's own rows are saved, between the pre- and post-change callbacks.
    void AfterEdit();
    void TransferFromRecord();
    void TransferToRecord();
    void TransferFromRecordWithChildren();
    // Frees the frame's pick lists.
    virtual void UnLoad();

    // --- What the frame edits
    TZelTreeRecord* ZelTreeRecord() const { return mZelTreeRecord; }
    void SetZelTreeRecord(TZelTreeRecord* record) { mZelTreeRecord = record; }
    const TZelTreeRecordClass* ZelTreeRecordClass() const { return mZelTreeRecordClass; }
    void SetZelTreeRecordClass(const TZelTreeRecordClass* recordClass) { mZelTreeRecordClass = recordClass; }
    QObject* EditObject() const { return mEditObject; }
    void SetEditObject(QObject* object) { mEditObject = object; }
    int ViewIndex() const { return mViewIndex; }
    void SetViewIndex(int index) { mViewIndex = index; }
    void SetPreChangeMethod(TZelMethod method) { mPreChangeMethod = std::move(method); }
    void SetPostChangeMethod(TZelMethod method) { mPostChangeMethod = std::move(method); }
    void SetZelAutoEdit(TZelAutoEditPtr autoEdit) { mZelAutoEdit = std::move(autoEdit); }
    bool IsReadOnly() const { return mReadOnly; }

protected:
    // --- The frame's own parts (all empty in the base)
    // The field mapping. Code of its own that writes the record when
    // !mTransferFromRecord must leave it alone during Valid's check run
    // (Checking()); the transfer operations do so themselves.
    virtual void Transfer() {}
    virtual void Load() {}
    virtual void SaveChanges() {}
    virtual void ConfigureFrame() {}
    virtual void InitFrame() {}

    // --- Transfer operations. "Read-only" is the force flag or the frame's
    // view use; read-only controls are never read back.
    void TransferInteger(int& frameValue, int& field);
    void TransferDouble(double& frameValue, double& field);
    void TransferDouble(QDateTime& frameValue, QDateTime& field);
    void TransferLabel(QLabel* label, QString& field);
    void TransferEdit(QLineEdit* edit, QString& field, bool forceReadOnly = false);
    // -1 shows empty; empty or "-" reads back as -1.
    void TransferEditInteger(QLineEdit* edit, int& field, bool forceReadOnly = false);
    void TransferEditFloat(QLineEdit* edit, double& field, int decimals, bool forceReadOnly = false);
    // The null date shows empty.
    void TransferEditDateTime(QLineEdit* edit, QDateTime& field, bool forceReadOnly = false);
    void TransferRichEdit(QTextEdit* edit, QString& field, bool forceReadOnly = false);
    void TransferDateTimePicker(QDateTimeEdit* picker, QDateTime& field, bool forceReadOnly = false);
    void TransferDateAndTimePickers(QDateEdit* datePicker, QTimeEdit* timePicker, QDateTime& field,
                                    bool forceReadOnly = false);
    void TransferCheckBox(QCheckBox* checkBox, bool& field, bool forceReadOnly = false);
    // The combo box shows the pick list; the field holds the chosen entry's
    // integer code (-1: none). A stored code missing from the cached list
    // makes the list be fetched once more.
    void TransferComboBox(QComboBox* comboBox, int& field, TZelEditAlternatives& alternatives,
                          bool forceReadOnly = false, bool selectFirst = false, bool forceEditable = false);
    void SetButtonEnabled(QAbstractButton* button, bool disabled);

    // Keeps a pick list for the frame's combo boxes until UnLoad.
    template <class TList>
    TList& AddZelEditAlternatives(std::unique_ptr<TList> list) {
        TList& added = *list;
        mZelEditAlternatives.push_back(std::move(list));
        return added;
    }

    bool Checking() const { return mChecking; }
    // The base colour of a read-only control (the button face) or of an editable one.
    void colour(QWidget* control, bool readOnly);

    bool mReadOnly = false;
    bool mTransferFromRecord = true;

private:
    enum class TActOn { PrepareEdit, PrepareView, Valid, AfterEdit, TransferFromRecord };
    void prepare(TActOn subFrames);
    // Runs action on the edit frames inside this one (not inside them); stops
    // at the first that answers false.
    bool actOnSubFrames(const std::function<bool(TFrameZelEdit&)>& action);
    template <class T>
    void transferValue(T& frameValue, T& field);
    bool readOnlyControl(bool forceReadOnly) const { return forceReadOnly || mReadOnly; }
    // During a check run: tries the conversion, remembering the first failure.
    void check(QWidget* control, const std::function<void()>& conversion);

    TZelTreeRecord* mZelTreeRecord = nullptr;
    const TZelTreeRecordClass* mZelTreeRecordClass = nullptr;
    QObject* mEditObject = nullptr;
    int mViewIndex = 0;
    TZelMethod mPreChangeMethod;
    TZelMethod mPostChangeMethod;
    TZelAutoEditPtr mZelAutoEdit;
    QString mCaption;
    std::vector<std::unique_ptr<TZelEditAlternatives>> mZelEditAlternatives;
    bool mChecking = false;
    QPointer<QWidget> mInvalidControl;
    QString mInvalidMessage;
};
