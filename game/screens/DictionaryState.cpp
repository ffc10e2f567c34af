// The dictionary-word box (see DictionaryState.h).
#include "game/screens/DictionaryState.h"

#include <cctype>
#include <string>

#include "game/play/DictUpdate.h"
#include "game/play/WordLists.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Messages.h"

namespace {
// Runs a two-field box that checks a proposed word, queues it for the server and closes with a
// result code. A queued word outlives the box: its request passes to g_WordProposal, so the box
// closes with DICT_RESULT_SENDING and the final outcome comes later from Poll. At most one
// proposal is watched at a time.
constexpr int kFrame = 27;
constexpr int kWordField = 0, kDefinitionField = 1;
constexpr size_t kShortestWord = 3;
}  // namespace

bool ShowDictionary(bool dim)
{
    return OpenSmallBox(STATE_DICTIONARY, dim);
}

const char* GetDictionaryResultKey(int code)
{
    switch (code) {
    case DICT_RESULT_SENT:
        return "ZUF_SUBMIT_DICT_WORD_OK";
    case DICT_RESULT_NO_WORD:
        return "ZUF_SUBMIT_DICT_WORD_NO_WORD";
    case DICT_RESULT_IN_DICTIONARY:
        return "ZUF_SUBMIT_DICT_WORD_ALREADY_IN_DICT";
    case DICT_RESULT_TOO_SHORT:
        return "ZUF_SUBMIT_DICT_WORD_TOO_SHORT";
    case DICT_RESULT_SEND_FAILED:
        return "ZUF_SUBMIT_DICT_WORD_SEND_FAILED";
    default:
        return "ZUF_SUBMIT_DICT_WORD_GENERIC_ERROR";
    }
}

// Emptiness is tested before length, so "" gives DICT_RESULT_NO_WORD while "at" gives
// DICT_RESULT_TOO_SHORT. Only a copy is upper-cased for the lookup: "cat" is looked up as "CAT",
// but the caller's text is untouched and is sent as typed.
int CDictionaryState::ValidateWord(const char* word)
{
    const std::string text = word ? word : "";
    if (text.empty())
        return DICT_RESULT_NO_WORD;
    if (text.size() < kShortestWord)
        return DICT_RESULT_TOO_SHORT;
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return g_Dictionary.IsWord(upper.c_str()) ? DICT_RESULT_IN_DICTIONARY : DICT_RESULT_VALID;
}

int CDictionaryState::SubmitWord(const char* word, const char* definition)
{
    CZubServerRequest* request = nullptr;
    if (!::SubmitWord(word, definition, &request))
        return DICT_RESULT_SEND_FAILED;
    g_WordProposal.Watch(request);
    return DICT_RESULT_SENDING;
}

CWordProposal g_WordProposal;

void CWordProposal::Watch(CZubServerRequest* request)
{
    // The earlier request must be released before its pointer is overwritten, or nothing could
    // release it any more.
    Drop();
    m_pRequest = request;
}

int CWordProposal::Poll()
{
    if (!m_pRequest)
        return 0;
    const int status = g_ServerPost.GetRequestStatus(m_pRequest);
    if (status == SPR_RUNNING)
        return 0;
    // The status is read first because Drop releases the request. Drop also clears the pointer, so
    // an outcome is reported once and the next Poll returns 0.
    Drop();
    return status == SPR_DONE ? DICT_RESULT_SENT : DICT_RESULT_SEND_FAILED;
}

void CWordProposal::Drop()
{
    if (m_pRequest)
        g_ServerPost.ReleaseRequest(m_pRequest);
    m_pRequest = nullptr;
}

bool CDictionaryState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_SUBMIT, CMD_BOX_CANCEL, CMD_BOX_OK, CMD_BOX_CANCEL);
    // The word field is added before the definition field to match the indexes kWordField 0 and
    // kDefinitionField 1.
    AddField(kWordChars, kWordChars - 1, RECT{36, 165, 415, 188}, false).ShowCaret(g_nGameTime);
    AddField(kDefinitionChars, kDefinitionChars - 1, RECT{36, 230, 415, 253}, false);
    return Start(id, p1, p2, p3);
}

void CDictionaryState::SetFocus(int field)
{
    // The old field loses its caret while m_nFocus still points at it; moving the focus first
    // would leave two carets showing.
    m_aFields[m_nFocus].RemoveCaret(g_nGameTime);
    m_nFocus = field;
    m_aFields[m_nFocus].ShowCaret(g_nGameTime);
    RedrawFields();
}

bool CDictionaryState::OnCommand(int, int commandId, LPARAM)
{
    int code = DICT_RESULT_CANCELLED;
    switch (commandId) {
    case CMD_BOX_OK:
    case CMD_BOX_SUBMIT: {
        RemoveCarets();
        const std::string word = m_aFields[kWordField].GetText();
        code = ValidateWord(word.c_str());
        if (code == DICT_RESULT_VALID)
            code = SubmitWord(word.c_str(), m_aFields[kDefinitionField].GetText().c_str());
        break;
    }
    case CMD_BOX_CANCEL:
        RemoveCarets();
        break;
    case CMD_PASTE:
        Paste(m_nFocus == kWordField ? kWordChars : kDefinitionChars);
        return true;
    default:
        return false;
    }
    // Each command that reaches this point closes the box, even when the check failed: "at" closes
    // it with DICT_RESULT_TOO_SHORT. Paste returns earlier, so the box stays open.
    CloseWith(commandId, CMD_DICTIONARY_RESULT, code);
    return true;
}

bool CDictionaryState::OnKeyDown(WPARAM virtualKey, LPARAM flags)
{
    if (virtualKey == VK_TAB) {
        SetFocus(m_nFocus == kWordField ? kDefinitionField : kWordField);
        return true;
    }
    return CSmallBox::OnKeyDown(virtualKey, flags);
}

bool CDictionaryState::OnLButtonDown(WPARAM keys, int x, int y)
{
    // Only a click on the field without the focus is handled here; the rest go to the base class.
    const int other = m_nFocus == kWordField ? kDefinitionField : kWordField;
    if (PtInRectInclusive(x, y, m_aFields[other].ScreenRect(m_nFrameLeft, m_nFrameTop))) {
        SetFocus(other);
        return true;
    }
    return CMessageBoxState::OnLButtonDown(keys, x, y);
}
