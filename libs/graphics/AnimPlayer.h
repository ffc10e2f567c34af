// The animation player embedded in every sprite: runs one CAni on its sprite,
// at most one record per call, when the sprite's logic calls Update with the
// frame time. Image ops work on the sprite's frame numbers within its image
// set; position ops move or offset it; records may play a sound.
#pragma once
#include <cstdint>

#include "libs/core/EngineObject.h"

class CAni;
class CAniFrame;
class CSaveStream;
class CSprite;

// Advance rules of a record.
enum EAniAdvance : uint16_t {
    ANI_ADV_NEXT = 0,
    ANI_ADV_AT_PARAM = 1,
    ANI_ADV_AT_FIRST = 2,
    ANI_ADV_AT_LAST = 3,
    ANI_ADV_AT_FIRST_PLUS1 = 4,
    ANI_ADV_AT_LAST_MINUS1 = 5,
    ANI_ADV_STAY = 6,
    ANI_ADV_TO_SECOND = 7,
    ANI_ADV_RESTART = 8,
    ANI_ADV_STOP = 9,
};

class CAnimPlayer : public CEngineObject {
public:
    CAnimPlayer(CEngineCore* core, uint32_t id, uint32_t flags) : CEngineObject(core, id, flags) {}

    bool IsValid() const override { return m_pSprite != nullptr; }
    void Reset() override;

    void Init(CSprite* pSprite);
    using CEngineObject::Init;
    void SetAni(const CAni* pAni);
    void Restart(bool bClearWait);
    void GotoRecord(int nIndex);
    // Returns the value of the record carried out, or -1 without an animation.
    int Update(uint32_t nElapsed);
    // Saves or loads the player's record and its animation's name; a loaded
    // name the animation manager does not know leaves the animation as it is.
    bool SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB);

    const CAni* GetAni() const { return m_pAni; }
    int GetRecordIndex() const { return m_nIndex; }
    int GetWait() const { return m_nWait; }
    bool IsStopped() const { return m_bStopped; }
    int GetValue() const { return m_nValue; }
    int GetReportedValue() const { return m_nReported; }

    // The sound pick's own generator, seeded from the clock at its first use.
    static int NextSoundPick();

private:
    void CarryOut(const CAniFrame& f);
    void PlaySound(const CAniFrame& f);
    bool ShouldAdvance(const CAniFrame& f) const;
    void MoveTo(int nIndex);
    int RecordCount() const;
    int RecordValue(int nIndex) const;

    CSprite* m_pSprite = nullptr;
    const CAni* m_pAni = nullptr;
    const CAniFrame* m_pRecord = nullptr;
    int m_nIndex = 0;
    int m_nWait = 0;
    int m_nWaitUnitMs = 1;  // 1 ms, 0 updates
    bool m_bStopped = true;
    bool m_bValueOnce = false;
    int m_nValue = 0;
    int m_nReported = 0;
    float m_fSpeed = 1.0f;
};
