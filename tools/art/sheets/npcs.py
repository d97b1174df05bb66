"""Three talking characters plus the "talk" prompt.  Facing right; pivot
bottom-centre (the prompt is centred)."""
import os

import pix

P = pix.load_parts(os.path.join(pix.HERE, 'npcs.txt'))

# name: (frame w, frame h, head x, head y, body x, body y, extra part or None)
LAYOUT = {
    'elder': (20, 25, 3, 1, 3, 13, ('elder_stick', 14, 13)),
    'farmer': (20, 30, 2, 1, 3, 12, None),
    'miner': (22, 25, 4, 1, 2, 12, None),
}


def npc(name, head, dy=0):
    w, h, hx, hy, bx, by, extra = LAYOUT[name]
    c = pix.Canvas(w, h)
    c.put(P[name + '_body'], bx, by)
    if extra:
        part, ex, ey = extra
        c.put(P[part], ex, ey)
    c.put(P[head], hx, hy + dy)
    return c


def build():
    s = pix.Sheet('npcs', pivot=(0.5, 0.0))
    f = s.frame
    for name in LAYOUT:
        f('%s_idle_0' % name, npc(name, name + '_head'))
        f('%s_idle_1' % name, npc(name, name + '_head', dy=1))
        f('%s_talk_0' % name, npc(name, name + '_head_talk'))
        f('%s_talk_1' % name, npc(name, name + '_head', dy=0))
        s.anim('%s_idle' % name, ['%s_idle_0' % name, '%s_idle_1' % name], 2)
        s.anim('%s_talk' % name, ['%s_talk_0' % name, '%s_talk_1' % name], 8)
    b = P['bubble'].outlined(pad=True)
    f('talk_prompt_0', b, pivot=(0.5, 0.5))
    f('talk_prompt_1', b.shifted(0, 1).put(pix.Canvas(1, 1), 0, 0, outline=False), pivot=(0.5, 0.5))
    s.anim('talk_prompt', ['talk_prompt_0', 'talk_prompt_1'], 3)
    return s
