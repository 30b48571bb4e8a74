#pragma once
// An edit form for tests without widgets: records which frames were opened
// and answers with a script. An answer that lets a Save fail shows the
// message and goes on, as the real form stays open.
#include "Zel/Core/ZelErrors.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

#include <QStringList>

#include <functional>

class TScriptedEditForm : public IZelEditForm {
public:
    QStringList Opened;   // frame class names, in order
    QStringList Errors;   // messages of failed saves
    std::function<bool(const TZelAutoEditPtr&)> Answer;

    bool AutoEdit(const QString& frameClassName, const TZelAutoEditPtr& autoEdit) override {
        Opened << frameClassName;
        return Answer ? Answer(autoEdit) : false;
    }

    // OK with the given change of the record; false when the save failed.
    bool Ok(const TZelAutoEditPtr& autoEdit, const std::function<void()>& change) {
        try {
            autoEdit->Save(change);
            return true;
        } catch (const EZelError& e) {
            Errors << e.Message();
            return false;
        }
    }
};

// Installs a scripted form as the tree records' edit form for the guard's life.
class TScriptedEditFormScope {
public:
    TScriptedEditFormScope() : mForm(std::make_shared<TScriptedEditForm>()) {
        ZelTreeRecordHooks().EditForm = mForm;
    }
    ~TScriptedEditFormScope() { ZelTreeRecordHooks().EditForm.reset(); }
    TScriptedEditFormScope(const TScriptedEditFormScope&) = delete;
    TScriptedEditFormScope& operator=(const TScriptedEditFormScope&) = delete;
    TScriptedEditForm* operator->() const { return mForm.get(); }

private:
    std::shared_ptr<TScriptedEditForm> mForm;
};
