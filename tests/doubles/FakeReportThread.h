#pragma once
// Where a fake SDK delivers the reports a test scripts: on the test's own
// thread, or on a fresh thread that is joined before the scripting call
// returns. The second is how a test proves that the game marshals SDK reports
// to the main thread, while staying deterministic.
#include <functional>

namespace engine {

enum class FakeReportThread : int { Caller = 0, Worker = 1 };

void DeliverFakeReport(FakeReportThread thread, const std::function<void()>& report);

}  // namespace engine
