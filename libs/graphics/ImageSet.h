// Image sets: the numbered frames of one archive folder, and the manager that
// keeps the sets by name, loads folder trees as sets named after their paths,
// removes them by prefix, restores or re-creates their surfaces, keeps the
// transparent colour and holds the one registrable custom decoder.
// Depends on libs/graphics (images), libs/rez (archive folders), libs/core.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/graphics/Image.h"

class CRezDir;
class CRezItem;

class CImageSet : public CEngineObject {
public:
    static constexpr size_t kMaxName = 63;
    static constexpr int kNoFrames = 99999;
    // Frames are indexes into the array, and a number from a name stays at
    // most this. A frame number read from outside lies within as many either
    // way (a sprite may step below its set's first frame); larger ones are
    // refused where read, so that no step from one can overflow.
    static constexpr int kMaxFrame = 100000;
    static bool IsFrameNumber(int64_t frame) { return frame >= -kMaxFrame && frame <= kMaxFrame; }

    CImageSet(CEngineCore* core, uint32_t id) : CEngineObject(core, id, 0) {}
    ~CImageSet() override { Clear(); }
    int Type() const override { return 14; }

    bool Init(const char* name);
    using CEngineObject::Init;
    void Clear();
    int LoadDir(CRezDir* folder);
    CImage* AddBlankImage(int width, int height, int frame, bool keyed);
    CImage* AddImageFromMemoryKeyed(const BYTE* data, int format, int frame, DWORD size);
    CImage* AddImageFromFile(const char* path, int frame, bool keyed);
    CImage* AddImageFromRezItem(CRezItem* item, int frame, bool keyed);
    CImage* AddImageFromMemory(const BYTE* data, int format, DWORD size, int frame, bool keyed, bool systemMemory);
    CImage* LoadFrameOnDemand(int frame, CRezDir* root, const char* folderPath);
    int ReloadAll(CRezDir* folder);
    int RestoreAll(CRezDir* folder);
    bool ReloadFrame(CRezItem* item, int frame, bool keyed);
    bool RestoreFrame(CRezItem* item, int frame, bool keyed);

    CImage* GetImage(int frame) const;
    const std::string& GetName() const { return m_sName; }
    int GetFirstFrame() const { return m_nFirst; }
    int GetLastFrame() const { return m_nLast; }
    bool HasOnDemandFrames() const { return m_bOnDemand; }
    int CountImages() const;

    // The number at the first run of digits in a name; 0 without digits.
    static int FrameFromName(const std::string& name);
    static bool IsImageType(DWORD rezType);

private:
    template <class Load>
    CImage* AddImage(int frame, Load load);
    template <class Step>
    int ForEachHeldFrame(CRezDir* folder, Step step);

    std::vector<std::unique_ptr<CImage>> m_frames;
    std::string m_sName;
    int m_nFirst = kNoFrames;
    int m_nLast = 0;
    bool m_bOnDemand = false;
};

class CImageSetMgr : public CEngineObject {
public:
    explicit CImageSetMgr(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CImageSetMgr() override { Clear(); }

    bool Init() override;
    void Term();
    // A miss is reported to the lookup-miss seam.
    CImageSet* FindSet(const std::string& name) const;
    CImageSet* FindOrCreateSet(const std::string& name);
    CImage* AddImageFromRezItem(const char* setName, CRezItem* item, int frame, bool keyed);
    CImage* AddImageFromFile(const char* setName, const char* path, int frame, bool keyed);
    CImage* AddImageFromMemory(const char* setName, const BYTE* data, int format, DWORD size, int frame, bool keyed,
                               bool systemMemory);
    CImage* AddBlankImage(const char* setName, int width, int height, int frame, bool keyed);
    int LoadSetByName(CRezDir* folder, const char* setName);
    int LoadDirTree(CRezDir* folder, const char* prefix, const char* separator);
    CImage* LoadFrameOnDemand(const char* setName, int frame, CRezDir* root, const char* folderPath);
    int ReloadAll(CRezDir* folder, const char* prefix, const char* separator);
    int RestoreAll(CRezDir* folder, const char* prefix, const char* separator);
    CImage* GetImage(const char* setName, int frame) const;
    void RemoveSet(CImageSet* set);
    bool RemoveSetByName(const std::string& name);
    int RemoveByPrefix(const char* prefix, const char* separator);
    void Clear();
    size_t GetCount() const { return m_sets.size(); }

    // Sets the colour key of keyed images for the display's depth.
    bool SetTransparentColor(BYTE r, BYTE g, BYTE b);
    DWORD GetTransparentColor() const { return GetImageTransparentColor(); }
    bool RegisterImageDecoder(CImageDecoder* decoder);

private:
    // The loaded set of the name, or null, without reporting a miss.
    CImageSet* FindLoadedSet(const std::string& name) const;
    template <class Step>
    int WalkTree(CRezDir* folder, const std::string& name, const char* separator, Step step);

    // Keyed by the name each set stores, so that a cut name still finds it.
    std::map<std::string, std::unique_ptr<CImageSet>> m_sets;
};

// Gives the engine core its image-set manager.
void RegisterImageSetManager(CEngineCore& core);
