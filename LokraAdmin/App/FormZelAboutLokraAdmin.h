#pragma once
// LokraAdmin's About window: the framework's, as it is.
#include "Zel/Forms/FormZelAbout.h"

class TFormZelAboutLokraAdmin : public TFormZelAbout {
public:
    using TFormZelAbout::TFormZelAbout;
};
