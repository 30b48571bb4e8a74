#pragma once
// Selects the alternate (back-office) connection for the work of a record
// that lives there, and the standard connection again at the end. Guards
// nest: only the outermost one switches, so a save whose transaction runs on
// the alternate connection can call record operations that guard themselves.
class TZelRecordConnection {
public:
    explicit TZelRecordConnection(bool alternate);
    ~TZelRecordConnection();
    TZelRecordConnection(const TZelRecordConnection&) = delete;
    TZelRecordConnection& operator=(const TZelRecordConnection&) = delete;

private:
    bool mAlternate;
};
