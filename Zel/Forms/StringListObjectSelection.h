#pragma once
// The content of a check list: texts that each carry a value, with how each
// entry starts (checked, grayed, enabled) and what it answers when chosen
// (its result code). Subclasses answer for their entries.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TStringListObjectSelection {
public:
    struct TEntry {
        QString Text;
        QVariant Object;
    };
    virtual ~TStringListObjectSelection() = default;

    void Add(const QString& text, const QVariant& object = {}) { mEntries.push_back({text, object}); }
    int Count() const { return static_cast<int>(mEntries.size()); }
    const TEntry& Entry(int index) const { return mEntries.at(static_cast<std::size_t>(index)); }

    // Entries may come checked, grayed and disabled.
    bool EnableGrayed = false;
    // The check list allows the grayed state.
    bool AllowGrayed = false;

    virtual QString GetDisplayName(int index) const { return Entry(index).Text; }
    virtual bool GetChecked(int) const { return true; }
    virtual void GetCheckedAndGrayedAndEnabled(int index, bool& checked, bool& grayed, bool& enabled) const {
        checked = GetChecked(index);
        grayed = false;
        enabled = true;
    }
    virtual QString GetResultCode(int index) const { return QString::number(index); }
    // A new empty selection of the same kind, with the same flags.
    virtual std::unique_ptr<TStringListObjectSelection> CreateAndTransferState() const {
        auto selection = std::make_unique<TStringListObjectSelection>();
        selection->EnableGrayed = EnableGrayed;
        selection->AllowGrayed = AllowGrayed;
        return selection;
    }

private:
    std::vector<TEntry> mEntries;
};
