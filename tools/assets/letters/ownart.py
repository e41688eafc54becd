"""Our own vector art for the words no open emoji shows: an iron, a quail and an x-ray fish.

Drawn on the same 36 x 36 grid as the emoji, in flat shapes with the same friendly weight.
"""

IRON = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36">
<path fill="#9AAAB4" d="M3 27c0-7 5-13 13-14h12c3 0 5 2 5 5v9z"/>
<path fill="#CCD6DD" d="M5 26c0-6 4-11 11-11h11c2 0 4 2 4 4v7z"/>
<path fill="#3B88C3" d="M12 13c0-4 3-6 6-6h6c3 0 5 2 5 5v1h-4v-1c0-1-1-2-2-2h-5c-2 0-3 1-3 3z"/>
<rect fill="#55ACEE" x="13" y="18" width="14" height="4" rx="2"/>
<circle fill="#DD2E44" cx="27" cy="20" r="1.6"/>
<path fill="#66757F" d="M2 27h32v2.5c0 1-1 2-2 2H4c-1 0-2-1-2-2z"/>
<path fill="#F5F8FA" opacity=".7" d="M6 30h3l1-1H7z M12 30h3l1-1h-3z M18 30h3l1-1h-3z"/>
<path fill="#E1E8ED" opacity=".8" d="M20 5c1-2 3-2 3 0s-2 2-1 4M25 4c1-2 3-2 3 0s-2 2-1 4"
 stroke="#E1E8ED" stroke-width="1.2" stroke-linecap="round"/>
</svg>"""

QUAIL = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36">
<ellipse fill="#A0673F" cx="18" cy="23" rx="13" ry="10"/>
<ellipse fill="#D9A066" cx="17" cy="25" rx="10" ry="7"/>
<circle fill="#A0673F" cx="25" cy="13" r="7"/>
<path fill="#A0673F" d="M6 20l-5-3 2 6z"/>
<path fill="#292F33" d="M24 6c-1-3 1-5 3-5-2 1-2 3-1 5z"/>
<circle fill="#292F33" cx="23" cy="1.8" r="1.6"/>
<path fill="#F5F8FA" d="M19 14c2 2 6 3 9 1-1 2-4 3-6 3z"/>
<path fill="#292F33" d="M21 15c2 1 5 1 7 0-2 2-5 2-7 1z"/>
<circle fill="#FFF" cx="26" cy="11.5" r="2.2"/>
<circle fill="#292F33" cx="26.5" cy="11.5" r="1.2"/>
<path fill="#FFAC33" d="M31 13l4 1.5-4 1.5z"/>
<g fill="#FFFFFF" opacity=".8">
<circle cx="13" cy="22" r="1"/><circle cx="17" cy="21" r="1"/><circle cx="15" cy="26" r="1"/>
<circle cx="20" cy="25" r="1"/><circle cx="11" cy="26" r="1"/></g>
<path fill="none" stroke="#FFAC33" stroke-width="1.5" stroke-linecap="round"
 d="M14 32v3M13 35h3M21 32v3M20 35h3"/>
</svg>"""

XRAY_FISH = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36">
<path fill="#88C9F9" opacity=".85" d="M4 18c4-8 11-11 18-11 6 0 10 5 12 11-2 6-6 11-12 11-7 0-14-3-18-11z"/>
<path fill="#88C9F9" opacity=".85" d="M5 18L0 10v16z"/>
<path fill="#FFCC4D" opacity=".9" d="M15 8l4-6 3 6zM15 28l4 6 3-6z"/>
<path fill="none" stroke="#F5F8FA" stroke-width="1.4" stroke-linecap="round"
 d="M6 18h22M11 18l-2-5M11 18l-2 5M15 18l-2-6M15 18l-2 6M19 18l-2-7M19 18l-2 7M23 18l-2-6M23 18l-2 6"/>
<circle fill="#DD2E44" opacity=".85" cx="20" cy="21" r="2.2"/>
<circle fill="#FFF" cx="28" cy="15" r="3"/>
<circle fill="#292F33" cx="28.6" cy="15" r="1.6"/>
<path fill="none" stroke="#292F33" stroke-width="1.2" stroke-linecap="round" d="M31 21c1 1 2 1 3 0"/>
</svg>"""

SVGS = {"Iron": IRON, "Quail": QUAIL, "Xray_fish": XRAY_FISH}
