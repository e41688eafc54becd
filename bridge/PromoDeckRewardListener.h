#pragma once

// Told about rewarded ads. The ad SDK calls back on its own threads; the bridge hands each call
// to the game thread, so these run there, in a frame's tick
class PromoDeckRewardListener {
public:
    virtual ~PromoDeckRewardListener() = default;
    virtual void onRewardADLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};
