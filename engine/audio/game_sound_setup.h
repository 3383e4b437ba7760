#pragma once
// The sound and music lists of the main form: what the game plays, by name.
class TTideSound3D;
class TTideMusic;

// One stereo path "path", the thirteen effects and the three looping modules
// ("menumusic", "gamemusic", "losemusic"). The caller still calls CreateAudioPaths.
void SetUpGameSound(TTideSound3D& sound);
// The five songs of the music list ("check" among them), all closed.
void SetUpGameMusic(TTideMusic& music);
