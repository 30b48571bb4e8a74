#pragma once
// Failures the simulator is told to produce, so that the client's failure
// paths can be tested: a rule "MODE[:OPERATION[:N]]" makes the N-th call of
// OPERATION ("*" or absent: of any operation, counted together; N absent:
// every call) fail as MODE:
//   fault       answer with a SOAP fault (HTTP 500), storing nothing
//   drop        close the connection without an answer, storing nothing
//   drop-after  carry the call out, then close the connection without an answer
//   stall       never answer (the connection stays open until the client gives up)
//   garbage     answer HTTP 200 with an HTML page instead of SOAP, storing nothing
//   deep        answer HTTP 200 with an envelope whose elements nest 200,000 deep
//   huge        answer HTTP 200 announcing (Content-Length) a body one byte larger
//               than the SOAP layer reads, then send nothing more
//   huge-stream answer HTTP 200 without a length and send text as fast as the
//               client takes it, up to 8 times what the SOAP layer reads, then
//               nothing more (a client that does not count times out)
// none of which stores anything.
// A refused counter makes the save operations answer false for it.
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

enum class TLokraSimFailMode { Fault, Drop, DropAfter, Stall, Garbage, Deep, Huge, HugeStream };

struct TLokraSimFailRule {
    TLokraSimFailMode Mode = TLokraSimFailMode::Fault;
    QString Operation;  // "*" for any
    int Call = 0;       // 0 for every call
};

class TLokraMobileSimFaults {
public:
    // nullopt with error set when text is not a rule.
    static std::optional<TLokraSimFailRule> ParseRule(const QString& text, QString& error);
    static QString ModeName(TLokraSimFailMode mode);

    void SetRules(QList<TLokraSimFailRule> rules) { mRules = std::move(rules); }
    void SetRefusedCounters(QSet<int> counters) { mRefusedCounters = std::move(counters); }
    bool IsRefused(int counterCode) const { return mRefusedCounters.contains(counterCode); }

    // The failure for a call: call counts every SOAP call, operationCall the calls of this operation.
    std::optional<TLokraSimFailMode> Match(const QString& operation, int call, int operationCall) const;

private:
    QList<TLokraSimFailRule> mRules;
    QSet<int> mRefusedCounters;
};
