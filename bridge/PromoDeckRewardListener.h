#pragma once

// Told about rewarded ads; the calls arrive on the ad SDK's thread
class PromoDeckRewardListener {
public:
    virtual ~PromoDeckRewardListener() = default;
    virtual void onRewardADLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};
