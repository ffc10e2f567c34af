// A board answer from the leaderboard or racing server, as the tables read
// it: every row of both table kinds, each one taken into a table.
#include <cstdint>
#include <string>

#include "game/screens/HighScoreMgr.h"
#include "game/screens/HighScoreMgrRacing.h"
#include "libs/net/FormAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHighScoreMgr s_Board;
    static CHighScoreMgrRacing s_Racing;
    std::string text(reinterpret_cast<const char*>(data), size);
    CFormAnswer answer(text.c_str());
    s_Board.Clear();
    s_Racing.Clear();
    for (int i = 1; i <= CHighScoreMgr::kMaxRows; ++i) {
        CHighScoreEntry row;
        if (ReadHighScoreRow(answer, i, ERowSource::Board, &row))
            s_Board.AddEntry(row);
        if (ReadHighScoreRow(answer, i, ERowSource::Stored, &row) &&
            (row.successfulpostsdaily < 0 || row.successfulpostsalltime < 0 || row.score < 0))
            __builtin_trap();  // a row that passed its checks breaks none of them
        CRacingScoreEntry racer;
        if (ReadRacingRow(answer, i, &racer))
            s_Racing.AddEntry(racer);
    }
    for (int i = 1; i < s_Board.GetCount(); ++i)
        if (s_Board.GetEntry(i).score > s_Board.GetEntry(i - 1).score)
            __builtin_trap();  // the table stays sorted
    return 0;
}
