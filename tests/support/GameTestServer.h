// A stand-in for the game's servers on the loopback server: it unwraps the
// scrambled bodies with the game's own tables, answers every request the
// game sends (leaderboard put and get with boards kept in memory, racing
// data and the racing board with each player's figures,
// picture list and pictures, pack list, pack files and pack submission,
// dictionary update, word submission, e-mail) and records what arrived, so
// tests can compare bodies and drive the fault modes of the server under it.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LoopbackServer.h"

// One form field; "data" takes the rest of the text raw, and the fields of
// a text posted with its NUL end at the NUL.
using FormFields = std::vector<std::pair<std::string, std::string>>;
FormFields ParseFormFields(const std::string& sText);
std::string FormField(const FormFields& fields, const std::string& sKey);
// Escapes a value as the game's form values are escaped.
std::string EscapeForTest(const std::string& sValue);

enum class EWireScheme { Plain, ZubEnc1, SimpBin };

// A body unwrapped: its scheme and the plain bytes exactly as sent (a text
// posted with its NUL keeps it; a recording or pack after "data=" keeps
// every byte).
struct SUnwrapped {
    EWireScheme m_eScheme = EWireScheme::Plain;
    bool m_bOk = true;
    std::string m_Plain;
};
SUnwrapped UnwrapBody(const std::string& sBody);
// Wraps an answer in the given scheme's answer form.
std::string WrapAnswer(const std::string& sPlain, EWireScheme eScheme);

struct SReceived {
    std::string m_sPath;
    EWireScheme m_eScheme;
    std::string m_Plain;
    FormFields m_Fields;
};

struct SLeaderRow {
    FormFields m_Fields;  // name, score, level, ... unescaped
    int Score() const;
};

// One player of the racing board: the figures of every race posted.
struct SRacer {
    std::string m_sName;
    int m_nGames = 0;
    long long m_nTotalTime = 0, m_nTotalLpm = 0;
    int m_anPlaces[4] = {};
};

class CGameTestServer {
public:
    CGameTestServer();
    bool Start();  // also routes every host here
    void Stop();
    CLoopbackServer& Http() { return m_Server; }

    // Answers come back scrambled in the request's own scheme (else plain).
    void SetScrambleAnswers(bool bScramble) { m_bScrambleAnswers = bScramble; }
    void AddLeaderRow(const std::string& sBoard, const FormFields& fields);
    std::vector<SLeaderRow> Board(const std::string& sBoard);
    // The racing board, best first (most first places, then seconds, ...).
    std::vector<SRacer> RacingBoard();
    // The racing data answer: three recorded games (by default three valid
    // recordings of the racers kRacerNames).
    void SetRacingGames(const std::string& s1, const std::string& s2, const std::string& s3);
    // Pictures by number, served under /pictures/<n>.jpg.
    void AddPicture(int nNumber, const std::string& sBytes);
    // Dictionary edits: id, action, word; an update answers those after its
    // start id, at most its limit of them (0: all).
    void AddDictionaryEdit(long long nId, const std::string& sAction, const std::string& sWord);
    void SetDictionaryPassword(const std::string& sPassword) { m_sPassword = sPassword; }
    // --- Picture packs: submissions stored under a fresh claim ticket each,
    // handed back by ticket (simpbin-scrambled), and hostile answers.
    enum class EPackFault {
        None,
        TruncatedPack,     // half the file, its size field as it was
        OversizedPack,     // padded beyond any transfer buffer, size field to match
        DotDotNames,       // header names "../x" and "../../x"
        AbsoluteNames,     // header names "/tmp/..." and "/etc/..."
        OverflowingTicket, // a submission answer whose ticket no box can hold
        NoClipboardText,   // a submission answer without its clipboard text
        RefusedList,       // the pack list answered "retval=error"
        MissingSecondFile, // the list names a second file that is not there
    };
    void SetPackFault(EPackFault eFault);
    // A pack file under a claim ticket.
    void AddPack(const std::string& sTicket, const std::string& sPackFile);
    std::string SubmittedPack(const std::string& sTicket);
    // The tickets of the packs stored, in the order they came.
    std::vector<std::string> PackTickets();
    void SetEmailPath(const std::string& sPath);

    std::vector<SReceived> Received();
    std::vector<SReceived> ReceivedOn(const std::string& sPath);

    // The racing data: how the server answers a racing-data request.
    enum class ERacingAnswer {
        Valid,
        Truncated,      // the third game cut in half
        Oversized,      // the games padded past the game's reply buffer
        WrappingSizes,  // sizes near 2^63 that add up to the real length modulo 2^64
        BadRecording,   // the second game of an older recording version
        Down,           // the connection dropped without an answer
    };
    static const char* const kRacerNames[3];
    // Down works through the loopback server's fault policy: it replaces a
    // policy set before, and leaving Down clears the policy.
    void SetRacingAnswer(ERacingAnswer eAnswer);

    // Picture-list download. The list entry of picture n, served as above
    // whatever its extension: "pictures.tavelore.localhost/pictures/<n>.<ext>".
    static std::string PictureEntry(int nNumber, const std::string& sExtension = "jpg");
    // The list answers "retval=ok" and exactly these entries (hostile
    // numbers, names and lengths included) instead of the pictures after
    // nextimage; an empty list goes back to those.
    void SetPictureListEntries(const std::vector<std::string>& entries);
    // The list's whole answer instead, as given (a refused or cut list).
    void SetPictureListAnswer(const std::string& sAnswer);
    // The GETs of pictures that arrived, in order.
    std::vector<int> PictureRequests();

private:
    SHttpResponse Answer(const std::string& sPlain, EWireScheme eRequestScheme);
    SReceived Record(const SHttpRequest& request);
    SHttpResponse OnLeaderboard(const SHttpRequest& request);
    SHttpResponse OnRacing(const SHttpRequest& request);
    SHttpResponse OnTavelore(const SHttpRequest& request);
    SHttpResponse OnPacks(const SHttpRequest& request);
    SHttpResponse OnWords(const SHttpRequest& request);
    std::string RowsAnswer(const std::string& sBoard, int nStart, int nEnd);
    std::string AddRows(const std::string& sBoard, const FormFields& fields);
    int AddRace(const FormFields& fields);
    std::string RacingRowsAnswer();
    std::string RacingDataAnswer();

    CLoopbackServer m_Server;
    std::mutex m_Lock;
    bool m_bScrambleAnswers = false;
    std::map<std::string, std::vector<SLeaderRow>> m_Boards;
    std::string m_aRacingGames[3];
    ERacingAnswer m_eRacingAnswer = ERacingAnswer::Valid;
    std::vector<SRacer> m_Racers;
    std::map<int, std::string> m_Pictures;
    struct SEdit {
        long long m_nId;
        std::string m_sAction, m_sWord;
    };
    std::vector<SEdit> m_Edits;
    std::string m_sPassword = "zub!key";
    std::string ServedPack(const std::string& sPack);
    std::string SubmitAnswer(const std::string& sTicket);
    std::map<std::string, std::string> m_Packs;
    std::vector<std::string> m_PackTickets;
    EPackFault m_ePackFault = EPackFault::None;
    int m_nNextTicket = 1000;
    std::vector<SReceived> m_Received;
    // Picture-list download.
    std::string PictureListAnswer(int nNext);
    std::vector<std::string> m_PictureListEntries;
    std::string m_sPictureListAnswer;
    std::vector<int> m_PictureRequests;
};
