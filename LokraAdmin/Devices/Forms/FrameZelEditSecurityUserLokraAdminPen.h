#pragma once
// A digital pen: the user frame without the login controls, and the counter
// reader the pen belongs to (a pen always belongs to one: without it the
// row would be taken for a machine). Each form button opens the print dialog
// "Utskrift" with its form (ZelReportKindPenForm.h) for the counter reader
// the frame shows; the report form is offered only in the view.
#include "Zel/Forms/FrameZelEditSecurityUser.h"

class QComboBox;
class QPushButton;
class TZelEditAlternativesCounterReader;
class TZelReportKindClass;

class TFrameZelEditSecurityUserLokraAdminPen : public TFrameZelEditSecurityUser {
    Q_OBJECT
public:
    explicit TFrameZelEditSecurityUserLokraAdminPen(QWidget* parent = nullptr);
    QString GetCaption() const override { return QStringLiteral("Penna"); }
    bool Valid() override;

    QLabel* LabelCounterReaderOrganizationCode;
    QComboBox* ComboBoxCounterReaderOrganizationCode;
    QPushButton* ButtonGeneratePenForm;
    QPushButton* ButtonGeneratePenFormNewCounter;

protected:
    void ConfigureFrame() override;
    void InitFrame() override;
    void Transfer() override;

private:
    void printForm(const TZelReportKindClass& kind);

    TZelEditAlternativesCounterReader* mCounterReaders = nullptr;
};
