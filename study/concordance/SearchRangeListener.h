// What hears of a change to the search range: the concordance form re-runs its search.
#pragma once

class CSearchRangeListener {
public:
    virtual ~CSearchRangeListener() = default;
    virtual void OnRangeChanged() = 0;
};
