/*
 * Runs a report on the calling thread or on a joined worker, whose exception is rethrown to the
 * caller instead of terminating the process.
 */
#include "doubles/FakeReportThread.h"

#include <exception>
#include <thread>

namespace engine {

void DeliverFakeReport(FakeReportThread thread, const std::function<void()>& report) {
  if (!report) return;
  if (thread == FakeReportThread::Caller) {
    report();
    return;
  }
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      report();
    } catch (...) {
      error = std::current_exception();
    }
  });
  worker.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace engine
