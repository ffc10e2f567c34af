// The animation player (see AnimPlayer.h).
#include "libs/graphics/AnimPlayer.h"

#include "libs/core/EngineCore.h"
#include "libs/core/Random.h"
#include "libs/graphics/Ani.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteSound.h"
#include "platform/win32/Clock.h"

namespace {
// Image ops on the sprite's frame number.
enum EImageOp { OP_NONE, OP_NEXT, OP_PREV, OP_SET, OP_FIRST, OP_LAST, OP_FORWARD_BY, OP_BACK_BY };
// Steps a sprite through the records of an animation. Update first runs down the wait of the last
// record, then carries out the current one on the sprite, plays its sound, sets the new wait and
// picks the next record. Sprite and animation are borrowed, so both must outlive their use here.
// Two values are kept because the position moves on while the last record is still on show:
// m_nReported belongs to that record, m_nValue to the one now current.
enum EPositionOp { POS_NONE, POS_OFFSET, POS_MOVE, POS_PLACE };
}  // namespace

int CAnimPlayer::NextSoundPick()
{
    static bool bSeeded = false;
    static CRandom generator;
    if (!bSeeded) {
        generator.Seed(timeGetTime());
        bSeeded = true;
    }
    return generator.Next();
}

void CAnimPlayer::Reset()
{
    m_pSprite = nullptr;
    m_pAni = nullptr;
    m_pRecord = nullptr;
}

void CAnimPlayer::Init(CSprite* pSprite)
{
    m_pSprite = pSprite;
    m_pAni = nullptr;
    m_pRecord = nullptr;
    m_fSpeed = 1.0f;
    m_bStopped = true;
    m_nWaitUnitMs = 1;
    m_bValueOnce = m_pCore && m_pCore->HasFlag(ENGINE_ANIM_FLAG);
}

int CAnimPlayer::RecordCount() const { return m_pAni ? m_pAni->GetFrameCount() : 0; }

int CAnimPlayer::RecordValue(int nIndex) const
{
    const CAniFrame* f = m_pAni ? m_pAni->GetFrame(nIndex) : nullptr;
    return f ? f->m_nValue : 0;
}

// A null animation leaves the other fields as they were; Update returns -1 before it reads them.
void CAnimPlayer::SetAni(const CAni* pAni)
{
    m_pAni = pAni;
    if (!pAni) return;
    m_nIndex = 0;
    m_pRecord = pAni->GetFrame(0);
    m_nWait = 0;
    m_bStopped = false;
    m_nValue = m_nReported = RecordValue(0);
    m_fSpeed = pAni->GetSpeed();
}

// Unlike SetAni, this puts the speed factor at 1 and can keep the wait, so that Update's restart
// rule still shows the last record for its full time.
void CAnimPlayer::Restart(bool bClearWait)
{
    if (!m_pAni) return;
    m_nIndex = 0;
    m_pRecord = m_pAni->GetFrame(0);
    m_bStopped = false;
    m_nValue = m_nReported = RecordValue(0);
    m_fSpeed = 1.0f;
    if (bClearWait) m_nWait = 0;
}

void CAnimPlayer::GotoRecord(int nIndex)
{
    if (!m_pAni) return;
    if (nIndex < 0 || nIndex >= RecordCount()) nIndex = 0;
    m_nIndex = nIndex;
    m_pRecord = m_pAni->GetFrame(nIndex);
    m_bStopped = false;
    m_nWait = 0;
    m_nReported = m_nValue;
    m_nValue = RecordValue(nIndex);
}

void CAnimPlayer::MoveTo(int nIndex)
{
    // Running off the end wraps: with 5 records, 4 + 1 gives 0. Callers must have an animation set
    // and pass no negative index.
    m_nIndex = nIndex < RecordCount() ? nIndex : 0;
    m_pRecord = m_pAni->GetFrame(m_nIndex);
    m_nReported = m_nValue;
    m_nValue = RecordValue(m_nIndex);
}

void CAnimPlayer::CarryOut(const CAniFrame& f)
{
    CSprite& s = *m_pSprite;
    if (s.HasImageSet()) {
        const int first = s.GetFirstFrame(), last = s.GetLastFrame();
        int frame = s.m_nFrame;
        switch (f.m_nImageOp) {
        case OP_NEXT:
            // A gap in the numbers counts as the end: with images 1, 2 and 4, frame 2 goes back to
            // 1.
            frame = s.HasImageAt(frame + 1) ? frame + 1 : first;
            break;
        case OP_PREV:
            frame = frame == first ? last : frame - 1;
            break;
        case OP_SET:
            frame = f.m_nParam;
            break;
        case OP_FIRST:
            frame = first;
            break;
        case OP_LAST:
            frame = last;
            break;
        case OP_FORWARD_BY:
            // Overshooting clamps instead of wrapping: from frame 9 by 3, with images up to 10,
            // the result is 10.
            frame = s.HasImageAt(frame + f.m_nParam) ? frame + f.m_nParam : last;
            break;
        case OP_BACK_BY:
            frame = s.HasImageAt(frame - f.m_nParam) ? frame - f.m_nParam : first;
            break;
        default:
            break;
        }
        if (f.m_nImageOp != OP_NONE) s.ShowFrame(frame);
    }
    // Cleared for every record, so an offset lasts only until the next record is carried out,
    // while a move or placement changes the position itself.
    s.drawOffsetX = s.drawOffsetY = 0;
    switch (f.m_nPositionOp) {
    case POS_OFFSET:
        s.drawOffsetX = f.m_nDx;
        s.drawOffsetY = f.m_nDy;
        break;
    case POS_MOVE:
        s.x += (s.drawFlags & DRAW_MIRROR_LR) ? -f.m_nDx : f.m_nDx;
        s.y += f.m_nDy;
        break;
    case POS_PLACE:
        s.x = f.m_nDx;
        s.y = f.m_nDy;
        break;
    default:
        break;
    }
}

void CAnimPlayer::PlaySound(const CAniFrame& f)
{
    if (f.m_Sounds.empty()) return;
    const bool bOnlyIfVisible = (m_pSprite->GetFlags() & SPRITE_SOUND_IF_VISIBLE) || (f.m_nFlags & ANIF_SOUND_IF_VISIBLE);
    if (!m_pSprite->IsDrawn() && bOnlyIfVisible) return;
    CSoundItem* sound = f.m_Sounds[static_cast<size_t>(NextSoundPick()) % f.m_Sounds.size()];
    if (!sound) return;
    if (f.m_nFlags & ANIF_SOUND_AT_SPRITE)
        PlaySoundAtPosition(sound, m_pSprite->x);
    else
        PlayEffectThrottled(sound);
}

// Update calls this after CarryOut, so the frame is compared once the record's image op has been
// applied. The rules that fall to the default are handled by Update itself.
bool CAnimPlayer::ShouldAdvance(const CAniFrame& f) const
{
    const CSprite& s = *m_pSprite;
    const int frame = s.m_nFrame;
    switch (f.m_nAdvance) {
    case ANI_ADV_NEXT:
        return true;
    case ANI_ADV_AT_PARAM:
        return frame == f.m_nParam;
    case ANI_ADV_AT_FIRST:
        return s.HasImageSet() && frame == s.GetFirstFrame();
    case ANI_ADV_AT_LAST:
        return s.HasImageSet() && frame == s.GetLastFrame();
    case ANI_ADV_AT_FIRST_PLUS1:
        return s.HasImageSet() && frame == s.GetFirstFrame() + 1;
    case ANI_ADV_AT_LAST_MINUS1:
        return s.HasImageSet() && frame == s.GetLastFrame() - 1;
    default:
        return false;
    }
}

int CAnimPlayer::Update(uint32_t nElapsed)
{
    // An animation without records plays like none.
    if (!m_pAni || !m_pSprite || RecordCount() < 1) return -1;
    if (m_nWait > 0) {
        if (m_nWaitUnitMs == 0) {
            --m_nWait;
            return m_nReported;
        }
        // A wait of 100 with calls of 40 leaves 60, then 20; the third call ends the wait and goes
        // on to the record, dropping the extra 20 ms.
        if (nElapsed < static_cast<uint32_t>(m_nWait)) {
            m_nWait -= static_cast<int>(nElapsed);
            return m_nReported;
        }
        m_nWait = 0;
    }
    m_nReported = m_nValue;
    if (m_bStopped) return m_nValue;
    if (!m_pRecord) MoveTo(0);
    const CAniFrame& f = *m_pRecord;
    CarryOut(f);
    PlaySound(f);

    m_nWait = f.m_nDuration;
    m_nWaitUnitMs = (f.m_nFlags & ANIF_UPDATES) ? 0 : 1;
    // A factor above 1 slows play: 100 becomes 150 at 1.5. It scales waits counted in updates too,
    // and fractions are cut off.
    if (m_fSpeed != 1.0f) m_nWait = static_cast<int>(static_cast<float>(m_nWait) * m_fSpeed);

    if (ShouldAdvance(f)) {
        MoveTo(m_nIndex + 1);
    } else if (f.m_nAdvance == ANI_ADV_TO_SECOND) {
        MoveTo(RecordCount() > 1 ? 1 : 0);
        // The second record follows at the next Update, whatever duration this one has.
        m_nWait = 0;
    } else if (f.m_nAdvance == ANI_ADV_RESTART) {
        Restart(false);
    } else if (f.m_nAdvance == ANI_ADV_STOP) {
        m_bStopped = true;
    }

    const bool bWaiting = m_nWait > 0;
    // While waiting, the result comes from m_nReported; without a wait it is already the value of
    // the record moved to. Zeroing through the reference makes the calls during the wait return 0,
    // so a value is not acted on repeatedly.
    int& shown = bWaiting ? m_nReported : m_nValue;
    const int result = shown;
    if (m_bValueOnce) shown = 0;
    return result;
}
