/*
 * Turns the outcome of each refresh into at most one notice, using an outage state that the first
 * failure or MarkFailing opens and the next success closes.
 */
#include "strategy/MarketDataWatch.h"

namespace {

std::uint32_t Seconds(std::uint32_t fromMs, std::uint32_t toMs) {
  return static_cast<std::uint32_t>(toMs - fromMs) / 1000;
}

}  // namespace

MarketDataNotice CMarketDataWatch::Failed(const std::string& cause, std::uint32_t nowMs) {
  MarketDataNotice notice;
  if (!m_failing) {
    MarkFailing(nowMs);
    notice.kind = MarketDataNotice::kFailing;
    notice.cause = cause;
    return notice;
  }
  if (static_cast<std::uint32_t>(nowMs - m_toldMs) < m_intervalMs) return notice;
  notice.kind = MarketDataNotice::kStillFailing;
  notice.outageSeconds = Seconds(m_sinceMs, nowMs);
  notice.cause = cause;
  m_toldMs = nowMs;
  // Comparing with half the limit caps the doubling: the waits run 1, 2, 4, 8 and then 15 minutes,
  // since 8 is already past 7.5.
  m_intervalMs = m_intervalMs >= kLongestRepeatMs / 2 ? kLongestRepeatMs : m_intervalMs * 2;
  return notice;
}

MarketDataNotice CMarketDataWatch::Succeeded(std::uint32_t nowMs) {
  MarketDataNotice notice;
  if (!m_failing) return notice;
  m_failing = false;
  notice.kind = MarketDataNotice::kBack;
  notice.outageSeconds = Seconds(m_sinceMs, nowMs);
  return notice;
}

void CMarketDataWatch::MarkFailing(std::uint32_t nowMs) {
  m_failing = true;
  m_sinceMs = nowMs;
  m_toldMs = nowMs;
  m_intervalMs = kFirstRepeatMs;
}
