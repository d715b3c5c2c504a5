// The play scene's display entries: texts and icons shown over the play
// (cMessage), running effects (cEffectInst) and shown pictures
// (cPictureInst). The scene keeps a list of each; what an entry shows and
// how it ends joins these records with the messages and effects.
#pragma once

class cMessage {
public:
};

class cEffectInst {
public:
};

class cPictureInst {
public:
};
