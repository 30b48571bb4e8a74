select 'nothing to do for this upgrade'
