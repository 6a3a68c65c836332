; The installer's own texts in each of its languages (UTF-8, its mark first, as makensis wants
; it); MUI's pages and buttons come translated with NSIS. The installer speaks the language of
; the user's Windows when it is one of these, else English. A language added here goes in the
; MUI_LANGUAGE list of NSIS.template.in too.
LangString VX_SHORTCUT_COMMENT ${LANG_ENGLISH} "Vondrelix, an arcade game"
LangString VX_SHORTCUT_COMMENT ${LANG_CZECH} "Vondrelix, arkádová hra"
LangString VX_SHORTCUT_COMMENT ${LANG_GERMAN} "Vondrelix, ein Arcade-Spiel"
