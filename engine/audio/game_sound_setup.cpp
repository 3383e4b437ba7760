/*
 * Fills the sound object and the music object from three fixed tables. Each table entry gives a
 * lookup name, a file path and a volume. SetUpGameSound adds one unpooled stereo path, an effect
 * item per sound row, and a looping module item per module row. SetUpGameMusic adds a song per
 * song row. Only properties are set here: no file is opened and no mixer path is created.
 */
#include "engine/audio/game_sound_setup.h"

#include "engine/audio/tide_music.h"
#include "engine/audio/tide_sound3d.h"

namespace {

struct TNamedFile {
  const char* Name;
  const char* FileName;
  int Volume;
};

// Names are what play calls look up; "shot" and "enemyshot" share one file.
constexpr TNamedFile kSounds[] = {
    {"check1", "Sounds\\CLICK20.wav", 80},
    {"check2", "Sounds\\BULLET13.wav", 90},
    {"shot", "Sounds\\explode1.wav", 100},
    {"bombexp", "Sounds\\us_explosion.wav", 100},
    {"miniexp", "Sounds\\explosion.wav", 100},
    {"woodbreak", "Sounds\\WoodBreak.wav", 100},
    {"enemyshot", "Sounds\\explode1.wav", 100},
    {"megafortshot", "Sounds\\BIGGUN.wav", 100},
    {"megafortopen", "Sounds\\FANFARE.wav", 100},
    {"stagecompl", "Sounds\\DRUMROL4.wav", 100},
    {"levcompl", "Sounds\\GLIDE.wav", 100},
    {"begin", "Sounds\\SEAWAVES.wav", 100},
    {"takeit", "Sounds\\COIN_DRO.wav", 100},
    // Ours: the ship takes a hit, and the ship is lost.
    {"hit", "Sounds\\HULLHIT.wav", 100},
    {"lifelost", "Sounds\\SHIPLOST.wav", 100},
};

constexpr TNamedFile kModules[] = {
    {"menumusic", "Sounds\\1.xm", 100},
    {"gamemusic", "Sounds\\2.xm", 100},
    {"losemusic", "Sounds\\3.xm", 100},
};

// The music list names files the game never opens (one without its extension).
constexpr TNamedFile kSongs[] = {
    {"shot", "Sounds\\BIGGUN.wav", 40},
    {"fshot", "Sounds\\Explosion1.wav", 100},
    {"smexp", "Sounds\\us_explosion", 100},
    {"exp", "Sounds\\explosion.wav", 100},
    {"check", "Sounds\\BULLET13.wav", 100},
};

}  // namespace

void SetUpGameSound(TTideSound3D& sound) {
  // Frequency is assigned directly rather than through SetFrequency, so nothing reaches a mixer
  // path, which does not exist yet anyway.
  TAudioPathListItem& path = sound.AudioPathList().Add();
  path.Name = "path";
  path.AudioPathType = aptStereo;
  path.Pool = false;
  path.Channels = 32;
  path.Frequency = 22050;

  for (const TNamedFile& entry : kSounds) {
    TSoundListItem& item = sound.SoundList().Add();
    item.Name = entry.Name;
    item.SetFileName(entry.FileName);
    item.Volume = entry.Volume;
  }
  for (const TNamedFile& entry : kModules) {
    TModListItem& item = sound.ModList().Add();
    item.Name = entry.Name;
    item.FileName = entry.FileName;
    // Every module is set to loop, whatever its table row says.
    item.Loop = true;
    item.Volume = entry.Volume;
  }
}

void SetUpGameMusic(TTideMusic& music) {
  for (const TNamedFile& entry : kSongs) {
    TSongListItem& song = music.Songs().Add();
    song.Name = entry.Name;
    song.FileName = entry.FileName;
    // Song volumes go through SetVolume, while effect and module volumes are plain field
    // assignments.
    song.SetVolume(entry.Volume);
  }
}
