// The run strategies of a scheme (BaseParam::iRunStrategy).
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_RUNSTRATEGIES_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_RUNSTRATEGIES_H_

// The gather process works; any other value selects the continue process.
inline constexpr int kRunStrategyGather = 1;
// The continue process's strategies.
inline constexpr int kRunStrategyPriceModify = 2;
inline constexpr int kRunStrategyRatioModify = 3;
// Answers to quote requests (financial futures exchange only).
inline constexpr int kRunStrategyRespRatioModify = 4;

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_RUNSTRATEGIES_H_
