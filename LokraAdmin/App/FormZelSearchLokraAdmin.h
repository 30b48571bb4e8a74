#pragma once
// The program's search window "Sök": the category "Användare", the users
// whose login, first or last name, position or department contains the text.
// Its results are nodes of the users' node kind, which that kind names at
// start (SetUserTreeRecordClass); without one the category is not offered.
#include "Zel/Forms/FormZelSearch.h"

class TFormZelSearchLokraAdmin : public TFormZelSearch {
    Q_OBJECT
public:
    explicit TFormZelSearchLokraAdmin(QWidget* parent = nullptr);

    static void SetUserTreeRecordClass(const TZelTreeRecordClass* userClass);
    static const TZelTreeRecordClass* UserTreeRecordClass();
};
