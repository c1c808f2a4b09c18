// What the test hands the editor as the library entry, read and written by the test module.
#pragma once

struct LinkProbe {
  int loads = 0;
  int saves = 0;
  bool lastFlag = false;
  bool loadSucceeds = true;
  bool saveSucceeds = true;
  int width = 8;
  int height = 6;
  int savedWidth = 0;
  int savedHeight = 0;
};
