// Motion paths: where a flying object is at a given time. CArcMotion is a
// ballistic arc between two points, CPathMotion a polyline of timed keys.
// Logics keep one in a parameter word; no engine dependencies.
#pragma once
#include <vector>

double MsToSeconds(double ms);

class CMotion {
public:
    virtual ~CMotion() = default;
    virtual bool GetPosD(double ms, double* x, double* y) = 0;
    virtual bool GetPosF(float ms, float* x, float* y) = 0;
    virtual bool GetPosI(int ms, int* x, int* y) = 0;
    virtual bool GetPos(int ms, int* x, int* y) = 0;
};

// Rises toward larger y first (screen y grows downward): y reaches y0 + H at
// the turning point and y1 at the end.
class CArcMotion : public CMotion {
public:
    // False, and not valid, for an end beyond the turning point (y1 above
    // y0 + H, with a height above 0): the curve could not reach it.
    // A height of 0 is a straight line to any end.
    bool Init(int nStartMs, double x0, double y0, double x1, double y1, int nDurationMs,
              double height, double currentX, bool bClampBefore, bool bClampAfter);
    bool Invalidate();

    // The integer form is the core; the others truncate the time to whole ms.
    bool GetPos(int ms, int* x, int* y) override;
    bool GetPosD(double ms, double* x, double* y) override;
    bool GetPosF(float ms, float* x, float* y) override;
    bool GetPosI(int ms, int* x, int* y) override { return GetPos(ms, x, y); }

    bool IsValid() const { return m_bValid; }
    double GetRemaining() const { return m_dRemaining; }

private:
    bool m_bValid = false;
    bool m_bClampBefore = false;
    bool m_bClampAfter = false;
    double m_dDistance = 0;
    double m_dDuration = 0;
    double m_dHeight = 0;
    double m_dGravity = 0;
    double m_dEffectiveStart = 0;
    double m_dStart = 0;
    double m_dX0 = 0, m_dY0 = 0;
    double m_dVx = 0, m_dVy = 0;
    double m_dAbsVx = 0;
    double m_dX1 = 0, m_dY1 = 0;
    double m_dRemaining = 0;
};

class CPathMotion : public CMotion {
public:
    struct Key {
        double m_dTime;
        double m_dX, m_dY;
    };

    CPathMotion() = default;
    ~CPathMotion() override { Free(); }

    bool Init(double dStartTime, double dKeyTimeBase, bool bLoop, int nCapacity);
    void Free();
    bool AddKey(double dTime, double x, double y);

    // The double form is the core; the others convert the time and truncate
    // the results toward zero.
    bool GetPosD(double time, double* x, double* y) override;
    bool GetPosF(float time, float* x, float* y) override;
    bool GetPosI(int time, int* x, int* y) override;
    bool GetPos(int time, int* x, int* y) override { return GetPosI(time, x, y); }

    bool IsFinished() const { return m_bFinished; }
    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }

private:
    bool m_bValid = false;
    double m_dStartTime = 0;
    double m_dKeyTimeBase = 0;
    bool m_bLoop = false;
    bool m_bFinished = false;
    double m_dLoopOffset = 0;
    int m_nCapacity = 0;
    std::vector<Key> m_Keys;
    int m_nIndex = 0;
};
