// The game's servers as the tests see them.
#include "tests/support/GameTestServer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "libs/net/FormValue.h"
#include "libs/net/NetSettings.h"
#include "libs/net/Scrambler.h"
#include "tests/support/RecordingWriter.h"

namespace {

// Plays the game's web services from memory: leaderboard, racing, pictures, packs and words. The
// constructor ties paths to handlers, and Start serves them before sending all hosts here. A
// service handler first passes its request to Record, which unwraps the body, splits it into
// fields and keeps it for the tests, then builds a reply from the state the tests and earlier
// requests filled. m_Lock guards that state and is not recursive, so helpers marked as called
// under it must not take it, and others must be called without it.
constexpr size_t kPrefixLength = sizeof(kZubEnc1Prefix) - 1;

// Routes need a leading slash, so "a/b" becomes "/a/b" and "/a/b" stays.
std::string ServicePath(ENetService service)
{
    std::string path = GetNetServicePath(service);
    return path[0] == '/' ? path : "/" + path;
}

std::string Unescape(const std::string& value)
{
    // The result is read back as a C string, so a value ends at its first NUL byte.
    std::vector<char> out(value.size() + 1);
    UnescapeFormSpan(value.data(), value.size(), out.data(), out.size());
    return out.data();
}

// Splits "name[3]" into name and 3; index 0 without brackets.
std::pair<std::string, int> SplitIndexed(const std::string& key)
{
    // atoi stops at the closing bracket, so "score[12]" gives "score" and 12. An empty key fails
    // the search first and so never reaches back().
    size_t open = key.find('[');
    if (open == std::string::npos || key.back() != ']')
        return {key, 0};
    return {key.substr(0, open), std::atoi(key.c_str() + open + 1)};
}

}  // namespace

// Walks the pairs from left to right and keeps their order, duplicates and escapes; "a=1&b=2"
// gives a with 1 and b with 2. A tail without an equals sign is dropped.
FormFields ParseFormFields(const std::string& sText)
{
    FormFields fields;
    size_t pos = 0;
    while (pos < sText.size()) {
        size_t equals = sText.find('=', pos);
        if (equals == std::string::npos)
            break;
        std::string key = sText.substr(pos, equals - pos);
        // The data field holds raw bytes in which '&' and NUL may occur, so it takes the whole
        // rest of the text and has to be the last field.
        if (key == "data") {
            fields.emplace_back(key, sText.substr(equals + 1));
            break;
        }
        // A text posted with its NUL ends there; only the data runs past it.
        size_t amp = sText.find_first_of(std::string("&\0", 2), equals + 1);
        // The last pair has no separator after it, so its value runs to the end of the text.
        if (amp == std::string::npos)
            amp = sText.size();
        fields.emplace_back(key, sText.substr(equals + 1, amp - equals - 1));
        if (amp < sText.size() && sText[amp] == '\0')
            break;
        pos = amp + 1;
    }
    return fields;
}

// The first field of that name wins. A missing field and an empty one both give an empty string,
// so callers cannot tell them apart.
std::string FormField(const FormFields& fields, const std::string& sKey)
{
    for (auto& [key, value] : fields)
        if (key == sKey)
            return value;
    return {};
}

std::string EscapeForTest(const std::string& sValue)
{
    // Leaves room for four characters for each byte and the closing NUL. The value goes in as a C
    // string, so bytes after a NUL are not escaped.
    std::vector<char> out(4 * sValue.size() + 1);
    EscapeFormValue(sValue.c_str(), out.data(), out.size());
    return out.data();
}

SUnwrapped UnwrapBody(const std::string& sBody)
{
    SUnwrapped result;
    // The prefix tells the scheme, and a body with neither prefix is taken as plain text. One
    // length cuts both prefixes, so they have to be equally long.
    if (sBody.compare(0, kPrefixLength, kZubEnc1Prefix) == 0) {
        result.m_eScheme = EWireScheme::ZubEnc1;
        std::string letters = sBody.substr(kPrefixLength);
        // Two letters make one byte, so half the letters plus one spare byte is room enough.
        std::vector<char> out(letters.size() / 2 + 1);
        size_t count = 0;
        result.m_bOk = DecodeZubEnc1Bytes(letters.c_str(), out.data(), out.size(), &count, 0);
        // The decoder's count sets the length, since the bytes may hold NULs; a failed decode
        // leaves the plain text empty.
        result.m_Plain.assign(out.data(), result.m_bOk ? count : 0);
    } else if (sBody.compare(0, kPrefixLength, kSimpBinPrefix) == 0) {
        result.m_eScheme = EWireScheme::SimpBin;
        std::string data = sBody.substr(kPrefixLength);
        // This scheme keeps the length, so the output gets its size before the decoder writes into
        // it.
        result.m_Plain.resize(data.size());
        result.m_bOk = DecodeSimpBin(data.data(), result.m_Plain.data(), data.size(), 0);
    } else {
        result.m_Plain = sBody;
    }
    return result;
}

std::string WrapAnswer(const std::string& sPlain, EWireScheme eScheme)
{
    // Empty text goes out as it is, without a prefix, whatever the scheme.
    if (eScheme == EWireScheme::Plain || sPlain.empty())
        return sPlain;
    if (eScheme == EWireScheme::SimpBin) {
        std::string out(sPlain.size() + 64, '\0');
        size_t n = EncodeSimpBinRequest(sPlain.data(), sPlain.size(), out.data(), out.size(), 0);
        // The output may hold NUL bytes, so it is cut to the returned count and not at the first
        // NUL.
        out.resize(n);
        return out;
    }
    // Each byte becomes two letters, and the 64 spare bytes take the prefix and the end. The
    // output is text, so strlen finds its length.
    std::string out(2 * sPlain.size() + 64, '\0');
    EncodeZubEnc1RequestBytes(sPlain.data(), sPlain.size(), out.data(), out.size(), 0);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A row with a missing or non-numeric score counts as 0.
int SLeaderRow::Score() const
{
    return std::atoi(FormField(m_Fields, "score").c_str());
}

CGameTestServer::CGameTestServer()
{
    SetRacingGames(MakeRacerRecording(kRacerNames[0], 2500), MakeRacerRecording(kRacerNames[1], 3000),
                   MakeRacerRecording(kRacerNames[2], 3500));
    // The handlers capture this object's address, so it must stay in place for as long as the
    // server can call them.
    m_Server.AddRoute(ServicePath(NET_SERVICE_LEADERBOARD), [this](const SHttpRequest& r) { return OnLeaderboard(r); });
    m_Server.AddRoute(ServicePath(NET_SERVICE_RACING), [this](const SHttpRequest& r) { return OnRacing(r); });
    m_Server.AddRoute(ServicePath(NET_SERVICE_PICTURES), [this](const SHttpRequest& r) { return OnTavelore(r); });
    m_Server.AddRoute(ServicePath(NET_SERVICE_PACKS), [this](const SHttpRequest& r) { return OnPacks(r); });
    m_Server.AddRoute(ServicePath(NET_SERVICE_WORDS), [this](const SHttpRequest& r) { return OnWords(r); });
    m_Server.AddPrefixRoute("/pictures/", [this](const SHttpRequest& r) {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The number starts after the 10 characters of "/pictures/" and atoi stops at the dot:
        // "/pictures/7.jpg" gives 7. It is noted before the lookup, so requests for missing
        // pictures show up too.
        m_PictureRequests.push_back(std::atoi(r.m_sPath.c_str() + 10));
        auto it = m_Pictures.find(std::atoi(r.m_sPath.c_str() + 10));
        if (it == m_Pictures.end())
            return SHttpResponse{404, "no such picture", "text/plain"};
        return SHttpResponse{200, it->second, "image/jpeg"};
    });
    m_Server.AddPrefixRoute("/packs/", [this](const SHttpRequest& r) {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The ticket lies between the 7 characters of "/packs/" and the next slash:
        // "/packs/T1/pack.tlp" gives "T1". Without a further slash the rest of the path is taken.
        auto it = m_Packs.find(r.m_sPath.substr(7, r.m_sPath.find('/', 7) - 7));
        if (it == m_Packs.end())
            return SHttpResponse{404, "no such pack", "text/plain"};
        // The fault is put into the plain pack before scrambling, so it shows once the game has
        // decoded the file.
        const std::string served = ServedPack(it->second);
        std::string scrambled(served.size(), '\0');
        EncodeSimpBin(served.data(), scrambled.data(), served.size(), 0);
        return SHttpResponse{200, scrambled, "application/octet-stream"};
    });
}

bool CGameTestServer::Start()
{
    // Hosts are sent here only once the server runs; after a failed start their routing is left
    // alone.
    if (!m_Server.Start())
        return false;
    m_Server.RouteAllHostsHere();
    return true;
}

void CGameTestServer::Stop()
{
    m_Server.Stop();
}

void CGameTestServer::SetEmailPath(const std::string& sPath)
{
    m_Server.AddRoute(sPath, [this](const SHttpRequest& r) {
        Record(r);
        return SHttpResponse{200, "ok", "text/plain"};
    });
}

// Call it without m_Lock, which it takes itself for the push; unwrapping and parsing need no lock.
// Handlers work on the returned copy, so later requests cannot disturb it.
SReceived CGameTestServer::Record(const SHttpRequest& request)
{
    SUnwrapped body = UnwrapBody(request.m_Body);
    SReceived received{request.m_sPath, body.m_eScheme, body.m_Plain, ParseFormFields(body.m_Plain)};
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Received.push_back(received);
    return received;
}

// Returns a copy, so a test can read it while further requests arrive.
std::vector<SReceived> CGameTestServer::Received()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Received;
}

std::vector<SReceived> CGameTestServer::ReceivedOn(const std::string& sPath)
{
    std::vector<SReceived> all = Received();
    // Works on the copy from Received and so needs no lock; the requests keep their order of
    // arrival.
    all.erase(std::remove_if(all.begin(), all.end(), [&](const SReceived& r) { return r.m_sPath != sPath; }),
              all.end());
    return all;
}

SHttpResponse CGameTestServer::Answer(const std::string& sPlain, EWireScheme eRequestScheme)
{
    // With scrambling on, the answer uses the scheme the request came in; with it off, every
    // answer made here is plain.
    EWireScheme scheme = m_bScrambleAnswers ? eRequestScheme : EWireScheme::Plain;
    return {200, WrapAnswer(sPlain, scheme), "text/plain"};
}

void CGameTestServer::AddLeaderRow(const std::string& sBoard, const FormFields& fields)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto& rows = m_Boards[sBoard];
    // A game posted again (the game posts each row up to three times) keeps one row.
    std::string game = FormField(fields, "gameguid");
    // Rows without a game id are not matched with each other, so each of them is kept.
    if (!game.empty())
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const SLeaderRow& row) { return FormField(row.m_Fields, "gameguid") == game; }),
                   rows.end());
    rows.push_back({fields});
    // Highest score first. The sort is stable and the new row was put last, so it lands behind
    // older rows with the same score.
    std::stable_sort(rows.begin(), rows.end(), [](const SLeaderRow& a, const SLeaderRow& b) { return a.Score() > b.Score(); });
}

std::vector<SLeaderRow> CGameTestServer::Board(const std::string& sBoard)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Asking for an unknown board creates it empty, so this changes the map and needs the lock
    // even to read.
    return m_Boards[sBoard];
}

// Stores the indexed rows of an addscores body and answers each row's rank.
std::string CGameTestServer::AddRows(const std::string& sBoard, const FormFields& fields)
{
    // The map sorts by index, so rows are stored and answered in ascending order however the
    // fields were mixed.
    std::map<int, FormFields> rows;
    for (auto& [key, value] : fields) {
        auto [name, index] = SplitIndexed(key);
        // Index 0 marks fields of the whole request, such as action and board, which belong to no
        // row.
        if (index > 0)
            rows[index].emplace_back(name, Unescape(value));
    }
    std::string answer = "retval=ok";
    for (auto& [index, row] : rows) {
        AddLeaderRow(sBoard, row);
        // The board is read again after each row, so a row's rank counts the rows stored before it
        // but not those still to come.
        std::vector<SLeaderRow> board = Board(sBoard);
        int rank = 1;
        // The rank is one more than the number of higher scores, so ties share it: with 90, 80 and
        // 80 both 80s get rank 2.
        for (const SLeaderRow& other : board)
            if (other.Score() > SLeaderRow{row}.Score())
                ++rank;
        answer += "&rank[" + std::to_string(index) + "]=" + std::to_string(rank);
    }
    return answer;
}

std::string CGameTestServer::RowsAnswer(const std::string& sBoard, int nStart, int nEnd)
{
    std::vector<SLeaderRow> board = Board(sBoard);
    std::string answer = "retval=ok";
    // Positions count from 1 and the end is included, while the answer numbers its rows afresh: 11
    // to 12 go out as [1] and [2]. A start below 1 or past the board gives no rows.
    for (int i = nStart; i <= nEnd && i >= 1 && i <= static_cast<int>(board.size()); ++i)
        for (auto& [name, value] : board[static_cast<size_t>(i - 1)].m_Fields)
            answer += "&" + name + "[" + std::to_string(i - nStart + 1) + "]=" + EscapeForTest(value);
    return answer;
}

SHttpResponse CGameTestServer::OnLeaderboard(const SHttpRequest& request)
{
    SReceived received = Record(request);
    std::string action = FormField(received.m_Fields, "action");
    std::string board = FormField(received.m_Fields, "board");
    if (action == "addscores")
        return Answer(AddRows(board, received.m_Fields), received.m_eScheme);
    // A missing start or end reads as 0, which gives "retval=ok" without rows.
    if (action == "getscores")
        return Answer(RowsAnswer(board, std::atoi(FormField(received.m_Fields, "start").c_str()),
                                 std::atoi(FormField(received.m_Fields, "end").c_str())),
                      received.m_eScheme);
    return Answer("retval=error&reason=unknownaction", received.m_eScheme);
}

void CGameTestServer::SetRacingGames(const std::string& s1, const std::string& s2, const std::string& s3)
{
    // All three change under one lock, so an answer cannot mix old and new recordings.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_aRacingGames[0] = s1;
    m_aRacingGames[1] = s2;
    m_aRacingGames[2] = s3;
}

SHttpResponse CGameTestServer::OnRacing(const SHttpRequest& request)
{
    SReceived received = Record(request);
    std::string action = FormField(received.m_Fields, "action");
    // The recordings go out as raw bytes, in plain form whatever scheme the request used.
    if (action == "getdata")
        return {200, RacingDataAnswer(), "application/octet-stream"};
    std::string answer = "retval=ok";
    if (action == "addscores") {
        // The race is added before the ranking rows are built, so they already include it.
        int rank = AddRace(received.m_Fields);
        // Every race kept here is today's: both rankings are the same.
        answer += "&rank=" + std::to_string(rank) + "&dailyrank=" + std::to_string(rank);
    }
    // Any other action is not refused: it gets the ranking rows without a rank of its own.
    return Answer(answer + RacingRowsAnswer(), received.m_eScheme);
}

// --- The racing data and its hostile answers.
const char* const CGameTestServer::kRacerNames[3] = {"Zephyr", "Marlow", "Quill"};

void CGameTestServer::SetRacingAnswer(ERacingAnswer eAnswer)
{
    const std::string path = ServicePath(NET_SERVICE_RACING);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Setting the same answer again leaves the server's fault policy untouched.
        if (eAnswer == m_eRacingAnswer)
            return;
        m_eRacingAnswer = eAnswer;
    }
    // Down drops requests for the racing path alone, so the other services keep answering. Any
    // other value clears the policy, whoever set it.
    if (eAnswer == ERacingAnswer::Down)
        m_Server.SetFaultPolicy([path](const SHttpRequest& request, int) {
            return request.m_sPath == path ? SServerFault{EServerFault::Drop, 0, 0} : SServerFault{};
        });
    else
        m_Server.SetFaultPolicy({});
}

std::string CGameTestServer::RacingDataAnswer()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // The faults below change these copies, so the stored recordings come back whole when the
    // answer is set back.
    std::string games[3] = {m_aRacingGames[0], m_aRacingGames[1], m_aRacingGames[2]};
    unsigned long long sizes[3];
    for (int i = 0; i < 3; ++i) {
        // Each game becomes exactly 40000 bytes, and the sizes announced agree with that.
        if (m_eRacingAnswer == ERacingAnswer::Oversized)
            games[i].resize(40000, '\0');
        // Changes the second game alone. 1101 is 0x44D, so the low byte becomes 0x4D while the
        // byte after it stays as recorded.
        if (m_eRacingAnswer == ERacingAnswer::BadRecording && i == 1 && games[i].size() >= 4)
            games[i][0] = static_cast<char>(1101 & 0xFF);  // 1101: the version before this one
        // Measured after the changes above, so the sizes match the bytes sent unless a fault below
        // parts them.
        sizes[i] = games[i].size();
    }
    // Twice 2^63 is 2^64, which wraps to 0 in 64 bits: sizes of 100, 200 and 300 still add up to
    // 600, though the first two are each huge. This catches a reader that checks only the sum.
    if (m_eRacingAnswer == ERacingAnswer::WrappingSizes) {
        sizes[0] += 1ull << 63;
        sizes[1] += 1ull << 63;
    }
    std::string answer = "retval=ok";
    for (int i = 0; i < 3; ++i)
        answer += "&game" + std::to_string(i + 1) + "datasize=" + std::to_string(sizes[i]);
    // The data comes last because it runs to the end of the answer; the sizes before it tell where
    // each game ends.
    answer += "&data=" + games[0] + games[1] + games[2];
    // Cuts half of the third game while its announced size stays: of 300 bytes, 150 arrive.
    if (m_eRacingAnswer == ERacingAnswer::Truncated)
        answer.resize(answer.size() - games[2].size() / 2);
    return answer;
}

std::vector<SRacer> CGameTestServer::RacingBoard()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Racers;
}

// Adds one race to its player's figures; returns the player's rank.
int CGameTestServer::AddRace(const FormFields& fields)
{
    std::string name = Unescape(FormField(fields, "name"));
    int placed = std::atoi(FormField(fields, "placed").c_str());
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = std::find_if(m_Racers.begin(), m_Racers.end(), [&](const SRacer& r) { return r.m_sName == name; });
    // insert returns an iterator that holds after the vector has grown, so the lines below can use
    // it for new and known players alike.
    if (it == m_Racers.end())
        it = m_Racers.insert(m_Racers.end(), SRacer{name});
    ++it->m_nGames;
    // The averages of single races are summed here and divided by the number of games when the
    // rows are written.
    it->m_nTotalTime += std::atoll(FormField(fields, "averagetime").c_str());
    it->m_nTotalLpm += std::atoll(FormField(fields, "averagelpm").c_str());
    // A place outside 1 to 4 still counts as a game played but adds to no place.
    if (placed >= 1 && placed <= 4)
        ++it->m_anPlaces[placed - 1];
    // The swapped arguments sort downwards: most first places lead, then second places and so on,
    // so 2-0-0-0 comes before 1-5-0-0. Equal players keep their order.
    std::stable_sort(m_Racers.begin(), m_Racers.end(), [](const SRacer& a, const SRacer& b) {
        return std::lexicographical_compare(b.m_anPlaces, b.m_anPlaces + 4, a.m_anPlaces, a.m_anPlaces + 4);
    });
    // Sorting moved the entries, so the iterator may now point to another player, and the name is
    // looked up again.
    for (size_t i = 0; i < m_Racers.size(); ++i)
        if (m_Racers[i].m_sName == name)
            return static_cast<int>(i + 1);
    return 0;
}

std::string CGameTestServer::RacingRowsAnswer()
{
    std::vector<SRacer> racers = RacingBoard();
    std::string answer;
    // Lists the first 20 players; a player ranked 21st still gets the rank in the answer but no
    // row.
    for (size_t i = 0; i < racers.size() && i < 20; ++i) {
        const SRacer& r = racers[i];
        std::string n = "[" + std::to_string(i + 1) + "]=";
        // Keeps the divisions below from dividing by zero; they drop the fraction, so a total of 7
        // over 2 games gives 3.
        long long games = std::max(r.m_nGames, 1);
        // Each player goes out twice with the same figures, as "name[1]" and as "dailyname[1]".
        for (const char* prefix : {"", "daily"}) {
            std::string p = prefix;
            answer += "&" + p + "name" + n + EscapeForTest(r.m_sName) + "&" + p + "rank" + n + std::to_string(i + 1) +
                      "&" + p + "gamesplayed" + n + std::to_string(r.m_nGames) + "&" + p + "averagetime" + n +
                      std::to_string(r.m_nTotalTime / games) + "&" + p + "averagelpm" + n +
                      std::to_string(r.m_nTotalLpm / games);
            const char* places[] = {"num1st", "num2nd", "num3rd", "num4th"};
            for (int k = 0; k < 4; ++k)
                answer += "&" + p + places[k] + n + std::to_string(r.m_anPlaces[k]);
        }
    }
    return answer;
}

void CGameTestServer::AddPicture(int nNumber, const std::string& sBytes)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Pictures[nNumber] = sBytes;
}

void CGameTestServer::AddDictionaryEdit(long long nId, const std::string& sAction, const std::string& sWord)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Edits stay in the order added, without sorting by id, and a limited update takes them in
    // that order.
    m_Edits.push_back({nId, sAction, sWord});
}

// The picture list and the dictionary update share one servlet.
SHttpResponse CGameTestServer::OnTavelore(const SHttpRequest& request)
{
    // Recorded before the lock is taken, because Record takes the same lock.
    SReceived received = Record(request);
    std::string action = FormField(received.m_Fields, "action");
    std::lock_guard<std::mutex> guard(m_Lock);
    if (action == "get")
        return {200, PictureListAnswer(std::atoi(FormField(received.m_Fields, "nextimage").c_str())), "text/plain"};
    if (action == "update") {
        if (FormField(received.m_Fields, "password") != m_sPassword)
            return {200, "retval=error&reason=password", "text/plain"};
        long long start = std::atoll(FormField(received.m_Fields, "start").c_str());
        // A limit above 0 caps the edits of one answer; 0 sends them all.
        const int limit = std::atoi(FormField(received.m_Fields, "limit").c_str());
        std::string answer = "retval=ok";
        int n = 1;
        for (const SEdit& edit : m_Edits) {
            // The start is the last id the game already has: with start 5, edit 6 is sent and edit
            // 5 is not.
            if (edit.m_nId <= start)
                continue;
            // n is one more than the number of edits sent, so a limit of 2 stops when n reaches 3.
            if (limit > 0 && n > limit)
                break;
            // Skipped edits use up no index, so the answer numbers its edits 1, 2, 3 without gaps.
            std::string i = std::to_string(n++);
            answer += "&id[" + i + "]=" + std::to_string(edit.m_nId) + "&action[" + i + "]=" + edit.m_sAction +
                      "&data[" + i + "]=" + EscapeForTest(edit.m_sWord);
        }
        return {200, answer, "text/plain"};
    }
    return {200, "retval=error&reason=unknownaction", "text/plain"};
}

// --- Picture packs.

namespace {
// Where a pack file's header keeps its file name, unique name and total size.
constexpr size_t kFileNameAt = 20, kUniqueNameAt = 148, kTotalSizeAt = 212, kNameField = 64;
// Bigger than the game's buffer for one pack transfer.
constexpr size_t kOversizedPack = 2625534 + 4096;

// Clears the whole field first, so nothing of a longer old name remains. A pack too short for the
// field is left alone, and the name must fit in 64 bytes or it runs into what follows.
void PutName(std::string& pack, size_t at, const std::string& name)
{
    if (pack.size() < at + kNameField)
        return;
    std::fill(pack.begin() + static_cast<long>(at), pack.begin() + static_cast<long>(at + kNameField), '\0');
    pack.replace(at, name.size(), name);
}

void PutTotalSize(std::string& pack)
{
    if (pack.size() < kTotalSizeAt + 4)
        return;
    const uint32_t size = static_cast<uint32_t>(pack.size());
    // Writes the lowest byte first: 2629630 is 0x281FFE and is stored as FE 1F 28 00.
    for (int i = 0; i < 4; ++i)
        pack[kTotalSizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
}
}  // namespace

void CGameTestServer::SetPackFault(EPackFault eFault)
{
    // The fault is applied when a pack or answer goes out, so it can change at any time without
    // touching stored packs.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_ePackFault = eFault;
}

void CGameTestServer::AddPack(const std::string& sTicket, const std::string& sPackFile)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Replacing a pack keeps its ticket in its old place, so no ticket is listed twice.
    if (!m_Packs.count(sTicket))
        m_PackTickets.push_back(sTicket);
    m_Packs[sTicket] = sPackFile;
}

std::string CGameTestServer::SubmittedPack(const std::string& sTicket)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = m_Packs.find(sTicket);
    // Gives the pack as stored, without the fault in force; an unknown ticket gives an empty
    // string.
    return it == m_Packs.end() ? std::string() : it->second;
}

std::vector<std::string> CGameTestServer::PackTickets()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_PackTickets;
}

// The stored pack as the fault in force serves it (called under the lock).
std::string CGameTestServer::ServedPack(const std::string& sPack)
{
    std::string pack = sPack;
    switch (m_ePackFault) {
    case EPackFault::TruncatedPack:
        // The header keeps the old total size, so it claims about twice the bytes that arrive.
        pack.resize(pack.size() / 2);
        break;
    case EPackFault::OversizedPack:
        pack.resize(kOversizedPack, 'x');
        // The header is brought in line with the new length, so the pack is too big but agrees
        // with itself.
        PutTotalSize(pack);
        break;
    case EPackFault::DotDotNames:
        // Both names try to climb out of the folder the game saves to.
        PutName(pack, kFileNameAt, "../x.tlp");
        PutName(pack, kUniqueNameAt, "../../x");
        break;
    case EPackFault::AbsoluteNames:
        PutName(pack, kFileNameAt, "/tmp/tavelore-x.tlp");
        PutName(pack, kUniqueNameAt, "/etc/tavelore-x");
        break;
    // The remaining faults bend the answers about packs, not the file.
    default:
        break;
    }
    return pack;
}

// The answer to a stored submission (called under the lock).
std::string CGameTestServer::SubmitAnswer(const std::string& sTicket)
{
    // Only the claim ticket field grows; the download address and the clipboard text keep the
    // short ticket, under which the pack is stored.
    const std::string ticket = m_ePackFault == EPackFault::OverflowingTicket ? sTicket + std::string(4000, 'Q') : sTicket;
    std::string answer = "retval=ok&claimticket=" + EscapeForTest(ticket) +
                         "&downloadgameurl=" + EscapeForTest("http://www.tavelore.localhost/get?ticket=" + sTicket);
    if (m_ePackFault != EPackFault::NoClipboardText)
        answer += "&clipboardtext=" + EscapeForTest("Your pack is waiting: claim ticket " + sTicket);
    return answer;
}

SHttpResponse CGameTestServer::OnPacks(const SHttpRequest& request)
{
    SReceived received = Record(request);
    std::string action = FormField(received.m_Fields, "action");
    if (action == "getpack") {
        std::string ticket = Unescape(FormField(received.m_Fields, "claimticket"));
        std::lock_guard<std::mutex> guard(m_Lock);
        // Comes before the lookup, so even a stored ticket is refused.
        if (m_ePackFault == EPackFault::RefusedList)
            return {200, "retval=error&reason=noticket", "text/plain"};
        std::string answer = "retval=ok";
        // An unknown ticket is no error: the answer is "retval=ok" with no file to get.
        if (m_Packs.count(ticket))
            answer += "&get=packs.tavelore.localhost/packs/" + ticket + "/pack.tlp";
        // For ticket T1 this names "T1-missing", which the pack route answers with 404 as long as
        // no pack is stored under it.
        if (m_ePackFault == EPackFault::MissingSecondFile)
            answer += "&get=packs.tavelore.localhost/packs/" + ticket + "-missing/pack.tlp";
        return {200, answer, "text/plain"};
    }
    if (action == "submitpack") {
        std::string data = FormField(received.m_Fields, "data");
        std::string pack(data.size(), '\0');
        // Empty data is turned away before the decoder is called.
        if (data.empty() || !DecodeSimpBin(data.data(), pack.data(), data.size(), 0))
            return Answer("retval=error&reason=nodata", received.m_eScheme);
        std::string answer;
        {
            // Number, storing and answer share one lock, so two submissions at once cannot get the
            // same ticket, and SubmitAnswer needs it held.
            std::lock_guard<std::mutex> guard(m_Lock);
            const std::string ticket = "T" + std::to_string(m_nNextTicket++);
            m_Packs[ticket] = pack;
            m_PackTickets.push_back(ticket);
            answer = SubmitAnswer(ticket);
        }
        return Answer(answer, received.m_eScheme);
    }
    return Answer("retval=error&reason=unknownaction", received.m_eScheme);
}
// --- End of picture packs.

SHttpResponse CGameTestServer::OnWords(const SHttpRequest& request)
{
    // The request is kept for the tests to read; the answer is the same for any action.
    Record(request);
    return {200, "retval=ok", "text/plain"};
}

// Picture-list download.

std::string CGameTestServer::PictureEntry(int nNumber, const std::string& sExtension)
{
    return "pictures.tavelore.localhost/pictures/" + std::to_string(nNumber) + "." + sExtension;
}

void CGameTestServer::SetPictureListEntries(const std::vector<std::string>& entries)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // These entries replace the list made from the stored pictures; an empty vector brings that
    // list back.
    m_PictureListEntries = entries;
}

void CGameTestServer::SetPictureListAnswer(const std::string& sAnswer)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // A text set here is sent word for word in place of any list; an empty one ends that.
    m_sPictureListAnswer = sAnswer;
}

std::vector<int> CGameTestServer::PictureRequests()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_PictureRequests;
}

// Called with the lock held.
std::string CGameTestServer::PictureListAnswer(int nNext)
{
    // A fixed answer comes first, then fixed entries, then the stored pictures. The first two
    // ignore nNext, so the game gets them whatever number it asks from.
    if (!m_sPictureListAnswer.empty())
        return m_sPictureListAnswer;
    std::string answer = "retval=ok";
    if (!m_PictureListEntries.empty()) {
        for (const std::string& entry : m_PictureListEntries)
            answer += "&get=" + entry;
        return answer;
    }
    // The number asked for is included: from 3, pictures 3 and 5 are listed and 1 is not.
    for (auto& [number, bytes] : m_Pictures)
        if (number >= nNext)
            answer += "&get=" + PictureEntry(number);
    return answer;
}
