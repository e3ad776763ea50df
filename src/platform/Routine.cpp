/*
 * Turns each thing a routine can co_await into a record on its promise: the kind of wait, the
 * frame it began in and, where needed, a target time or condition. The awaiter does nothing but
 * suspend, so whoever resumes the handle must read that record first.
 */
#include "platform/Routine.h"

#include "platform/Time.h"

namespace engine {

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  frame = Time::frameCount();
  return {};
}
Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  frame = Time::frameCount();
  return {};
}
Routine::Awaiter Routine::promise_type::await_transform(Seconds s) {
  wait = WaitKind::GameTime;
  until = Time::time() + s.seconds;
  frame = Time::frameCount();
  return {};
}
Routine::Awaiter Routine::promise_type::await_transform(RealSeconds s) {
  wait = WaitKind::RealTime;
  until = Time::unscaledTime() + s.seconds;
  frame = Time::frameCount();
  return {};
}
Routine::Awaiter Routine::promise_type::await_transform(Until u) {
  wait = WaitKind::Until;
  condition = std::move(u.condition);
  frame = Time::frameCount();
  return {};
}

}  // namespace engine
