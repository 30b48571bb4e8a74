/*
 * Shows log lines in a read-only, unwrapped text box that fills the widget. LogText may prefix the
 * current date and time in the locale's short format, passes the line to AppendLine, which colours
 * it and scrolls to the bottom, and then runs pending events so the line appears at once. Any
 * exception along the way is dropped.
 */
#include "Zel/Forms/FrameZelLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TFrameZelLog::TFrameZelLog(QWidget* parent) : QWidget(parent) {
    RichEditLog = new QTextEdit(this);
    RichEditLog->setObjectName(QStringLiteral("RichEditLog"));
    RichEditLog->setReadOnly(true);
    RichEditLog->setLineWrapMode(QTextEdit::NoWrap);
    RichEditLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setStyleHint(QFont::SansSerif);
    RichEditLog->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEditLog);
    resize(446, 276);
}

void TFrameZelLog::LogText(const QString& infoText, TZelColor colour, bool /*newLine*/) {
    // Logging is best effort: a producer is never interrupted by its log.
    try {
        if (mIncludeDateTime)
            AppendLine(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u' ' + infoText,
                       colour);
        else
            AppendLine(infoText, colour);
        // Show the line at once, even while the caller keeps the GUI thread busy.
        QCoreApplication::processEvents();
    } catch (...) {
    }
}

void TFrameZelLog::AppendLine(const QString& line, TZelColor colour) {
    QTextCursor cursor(RichEditLog->document());
    cursor.movePosition(QTextCursor::End);
    // The counter decides, not the document. The first line fills the empty first block, and each
    // later line opens a new block first, so the log never starts or ends with an empty line.
    if (mLineCount++ > 0) cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(QColor(QRgb(colour)));
    cursor.insertText(line, format);
    QScrollBar* bar = RichEditLog->verticalScrollBar();
    bar->setValue(bar->maximum());
}
