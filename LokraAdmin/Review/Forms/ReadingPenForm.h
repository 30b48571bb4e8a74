#pragma once
// "Visa blankett": the scanned pen form of a reading, a PDF file that the
// pen-form service keeps in the folder of the setting "PDFFilePath" and names
// in the reading's ExternalFileName (relative to that folder, or in full).
// The name comes from the devices' side, so only a PDF file inside that
// folder is opened (the name and, through links, the file it leads to),
// with the desktop's program for it, without waiting.
#include <QString>

class TReading;

// The form's file; EZelError with the user's message when there is none to open.
QString ReadingPenFormFile(const TReading& reading);
// Opens it; EZelError as above, or when the desktop cannot open it.
void ShowReadingPenForm(const TReading& reading);
