#pragma once
// Clocks on serial lines, spoken to with the line protocol of clockprotocol.h at 9600 baud.

#include "clock/clock.h"

namespace clocks {

class SerialClockDriver : public ClockDriver {
public:
    std::unique_ptr<ClockConnection> open(int port, const QString& clockNumber) override;
    // Opens a device directly (the emulator's pseudo-terminal, a device typed by hand).
    std::unique_ptr<ClockConnection> openDevice(const QString& devicePath,
                                                const QString& clockNumber);

    // How long a clock may take to answer one line before it counts as not answering.
    static void setAnswerTimeoutMs(int ms);
    static int answerTimeoutMs();
};

}  // namespace clocks
